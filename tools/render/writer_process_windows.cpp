// SPDX-License-Identifier: MIT
#include "tools/render/writer_process.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <mutex>

#include <windows.h>

#include "base/windows_calls.h"
#include "tools/render/video_pipe.h"

namespace {
// The one ffmpeg of the process, so a thread ending the process can end it too.
struct cWriter {
    std::mutex lock;
    HANDLE child = nullptr;
    bool killed = false;
    // Holds ffmpeg so it dies with the renderer, however the renderer ends.
    HANDLE job = nullptr;
};

// Never destroyed: a thread ending the process may hold the lock while exit runs.
cWriter& writer()
{
    static cWriter& state = *new cWriter;
    return state;
}

// One argument as the C runtime's command-line parser reads it back: quoted when it holds a
// space or a quote, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

// A file for ffmpeg's messages that goes away with its last handle.
HANDLE messageFile(SECURITY_ATTRIBUTES& inherited)
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"kst", 0, name) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}
}

// A full quota reads as a full disk on Windows.
const std::vector<int> fileWriteCauses = {ENOSPC, EFBIG, EROFS, EACCES, EIO};

int startWriter(const std::vector<std::string>& arguments, int& input, int& messages)
{
    // SearchPath also tries the program's own folder, so an ffmpeg.exe shipped beside it works.
    wchar_t program[MAX_PATH];
    if (SearchPathW(nullptr, systemWide(arguments[0]).c_str(), L".exe", MAX_PATH, program, nullptr) == 0) return ENOENT;
    std::wstring line;
    for (const std::string& argument : arguments) line += (line.empty() ? L"" : L" ") + quoted(systemWide(argument));

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE said = messageFile(inherited);
    if (said == INVALID_HANDLE_VALUE) return errnoOfWindowsError(GetLastError());
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // A large pipe, so ffmpeg reads a whole frame in few turns.
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 20)) {
        const int cause = errnoOfWindowsError(GetLastError());
        CloseHandle(said);
        return cause;
    }
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = readEnd;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = said;
    PROCESS_INFORMATION started{};
    int cause = 0;
    {
        std::lock_guard<std::mutex> hold(writer().lock);
        if (!writer().job) {
            writer().job = CreateJobObjectW(nullptr, nullptr);
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            if (writer().job) {
                SetInformationJobObject(writer().job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
            }
        }
        // Its own process group: a console's Ctrl+C reaches the renderer only.
        if (CreateProcessW(program, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED,
                           nullptr, nullptr, &start, &started)) {
            if (writer().job) AssignProcessToJobObject(writer().job, started.hProcess);
            ResumeThread(started.hThread);
            CloseHandle(started.hThread);
            writer().child = started.hProcess;
            writer().killed = false;
        } else {
            cause = errnoOfWindowsError(GetLastError());
        }
    }
    CloseHandle(readEnd);
    if (cause != 0) {
        CloseHandle(writeEnd);
        CloseHandle(said);
        return cause;
    }
    input = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_BINARY);
    messages = _open_osfhandle(reinterpret_cast<intptr_t>(said), _O_RDONLY);
    return 0;
}

int waitForWriter()
{
    HANDLE child;
    {
        std::lock_guard<std::mutex> hold(writer().lock);
        child = writer().child;
    }
    if (!child) return -1;
    // The handle stays open until cleared under the lock, so it always names ffmpeg.
    WaitForSingleObject(child, INFINITE);
    std::lock_guard<std::mutex> hold(writer().lock);
    DWORD status = 0;
    GetExitCodeProcess(child, &status);
    const bool killed = writer().killed;
    CloseHandle(child);
    writer().child = nullptr;
    return killed ? -1 : static_cast<int>(status);
}

void killWriter()
{
    std::lock_guard<std::mutex> hold(writer().lock);
    if (!writer().child) return;
    writer().killed = true;
    TerminateProcess(writer().child, 1);
}

void endVideoWriter()
{
    writer().lock.lock();
    // Kept locked: the process is ending, and no ffmpeg may start any more.
    const HANDLE child = writer().child;
    if (!child) return;
    TerminateProcess(child, 1);
    WaitForSingleObject(child, INFINITE);
    CloseHandle(child);
    writer().child = nullptr;
}
