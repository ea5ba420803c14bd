// SPDX-License-Identifier: MIT
#include "base/platform_files.h"
#include "base/windows_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::wstring systemWide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

int errnoOfWindowsError(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

int createNewFile(const std::string& path, int& descriptor)
{
    // Shared for deleting, so a stop from another thread can remove the file while it is open;
    // and for writing, so ffmpeg can write the video into it.
    const HANDLE handle =
        CreateFileW(systemWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        descriptor = -1;
        return errnoOfWindowsError(GetLastError());
    }
    // Binary, or every newline byte of a PNG would gain a carriage return.
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor >= 0) return 0;
    CloseHandle(handle);
    return EMFILE;
}

int flushToDisk(int descriptor) { return _commit(descriptor) == 0 ? 0 : errno; }

int replaceFile(const std::string& from, const std::string& to)
{
    // rename() refuses to replace a file on Windows; this does it in one step.
    if (MoveFileExW(systemWide(from).c_str(), systemWide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return errnoOfWindowsError(GetLastError());
}

void flushFolder(const std::string&)
{
    // MOVEFILE_WRITE_THROUGH has already put the new entry on disk.
}

unsigned long processId() { return GetCurrentProcessId(); }
