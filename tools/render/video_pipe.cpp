// SPDX-License-Identifier: MIT
#include "tools/render/video_pipe.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "base/report.h"
#include "tools/render/writer_process.h"

namespace {
// Fixed-point with six decimals, so ffmpeg always gets a plain decimal and never exponent
// notation: 60 gives "60.000000".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// Rewinds first, because the descriptor may stand past the text ffmpeg wrote. Trailing newlines
// and spaces are dropped; a missing descriptor or a failed seek gives an empty string.
std::string readAll(int file)
{
    std::string text;
    if (file < 0 || lseek(file, 0, SEEK_SET) != 0) return text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(file, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}
}

// The terminating null is what both loops below stop at.
const char* const videoPresets[] = {"ultrafast", "superfast", "veryfast", "faster",  "fast", "medium",
                                    "slow",      "slower",    "veryslow", "placebo", nullptr};
const char* const defaultVideoPreset = "superfast";

// Joins with ", " and puts " or " before the last name: "ultrafast, superfast, ..., veryslow or
// placebo". preset[1] is null only when the current name is the last.
std::string videoPresetList()
{
    std::string list;
    for (const char* const* preset = videoPresets; *preset; ++preset) {
        if (!list.empty()) list += preset[1] ? ", " : " or ";
        list += *preset;
    }
    return list;
}

bool isVideoPreset(const std::string& name)
{
    for (const char* const* preset = videoPresets; *preset; ++preset) {
        if (name == *preset) return true;
    }
    return false;
}

// Order matters: ffmpeg is ended first so the feeder cannot block, the feeder is joined, and only
// then are the pipe closed and ffmpeg reaped.
cVideoPipe::~cVideoPipe()
{
    killWriter();
    // With ffmpeg gone, the feeding thread's next write fails at once and it ends.
    stopFeeding();
    if (input >= 0) ::close(input);
    waitForWriter();
    if (messages >= 0) ::close(messages);
}

bool cVideoPipe::open(const cVideoSettings& settings, std::string& error)
{
    path = settings.path;
    // path is kept for messages; ffmpeg writes to the output's temporary path, which commit or
    // abandon settles.
    if (!output.open(path, error)) return false;
    std::vector<std::string> arguments = {"ffmpeg",
                                          "-hide_banner",
                                          "-loglevel",
                                          "error",
                                          "-y",
                                          "-f",
                                          "rawvideo",
                                          "-pix_fmt",
                                          "bgra",
                                          "-video_size",
                                          std::to_string(settings.width) + "x" + std::to_string(settings.height),
                                          "-framerate",
                                          number(settings.fps),
                                          "-i",
                                          "pipe:0"};
    // Without readable music the video is still made, without the audio input or the maps.
    const bool withMusic = std::ifstream(settings.music).good();
    if (withMusic) {
        // Placed before its -i, so -ss and -t apply to the music input only: it starts at --from
        // and lasts as long as the frames.
        arguments.insert(arguments.end(),
                         {"-ss", number(settings.fromMs / 1000.0), "-t", number(settings.lengthMs / 1000.0), "-i",
                          settings.music, "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    } else {
        report(cSeverity::warning, "kestrune-render", settings.music + ": cannot read the music; the video is silent");
    }
    // The frames come bottom row first; the flip only steps the rows backwards.
    arguments.insert(arguments.end(), {"-vf", "vflip", "-c:v", "libx264", "-preset", settings.preset, "-crf",
                                       std::to_string(settings.crf), "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                                       output.temporaryPath()});
    // ffmpeg's messages are kept and shown after ours, which say the cause in plain words.
    const int cause = startWriter(arguments, input, messages);
    // A nonzero result is an errno value from starting the process; the temporary file is then
    // given up.
    if (cause != 0) {
        error = std::string("cannot run ffmpeg (") + std::strerror(cause) + "); install it for --video";
        output.abandon();
        return false;
    }
    // Three frames in flight keep ffmpeg busy through a slow frame without holding much memory.
    slots.assign(3, std::vector<unsigned char>(static_cast<std::size_t>(settings.width) *
                                               static_cast<std::size_t>(settings.height) * 4));
    // Started only after the slots exist, since it reads them at once.
    feeder = std::thread(&cVideoPipe::feed, this);
    return true;
}

// A ring of slots: firstFilled is the oldest waiting frame and filled the count. The loop returns
// only when no frame is waiting, so frames still queued when ending is set are sent first. The
// lock is dropped during the write, so write can fill other slots meanwhile.
void cVideoPipe::feed()
{
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this] { return filled > 0 || ending; });
        if (filled == 0) return;
        const std::vector<unsigned char>& frame = slots[firstFilled];
        hold.unlock();
        std::size_t done = 0;
        int cause = 0;
        while (done < frame.size()) {
            const ssize_t written = ::write(input, frame.data() + done, frame.size() - done);
            // An interrupted write is retried, not treated as a failure.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                // A write that sends nothing is reported as EIO, so writeError is never 0 after a
                // failure.
                cause = written < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        hold.lock();
        if (cause != 0) {
            writeError = cause;
            // Wakes a write waiting for a free slot, so it returns the error instead of waiting
            // for ever.
            changed.notify_all();
            return;
        }
        // Example: with 3 slots and firstFilled 2, the next oldest frame is in slot 0.
        firstFilled = (firstFilled + 1) % slots.size();
        --filled;
        changed.notify_all();
    }
}

// Sets ending, waits for the feeder to drain and stop, and returns its error; a second call finds
// nothing to join and returns the same error.
int cVideoPipe::stopFeeding()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        ending = true;
    }
    changed.notify_all();
    if (feeder.joinable()) feeder.join();
    return writeError;
}

// Waits for a free slot or a failure. The free slot follows the filled ones: with firstFilled 2
// and filled 2 of 3 it is slot 1.
bool cVideoPipe::write(const unsigned char* bgra, std::string& error)
{
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return filled < slots.size() || writeError != 0; });
    if (writeError == 0) {
        std::vector<unsigned char>& slot = slots[(firstFilled + filled) % slots.size()];
        // The slot is the feeder's only once counted as filled, so the copy runs unlocked.
        hold.unlock();
        std::copy_n(bgra, slot.size(), slot.begin());
        hold.lock();
        ++filled;
        changed.notify_all();
        return true;
    }
    hold.unlock();
    error = feedFailure();
    return false;
}

std::string cVideoPipe::feedFailure()
{
    // Joins the feeder first so writeError is final before it is turned into text.
    return failure(std::string("ffmpeg stopped taking frames: ") + std::strerror(stopFeeding()));
}

bool cVideoPipe::close(std::string& error)
{
    // An input of -1 means the pipe was already closed, so there is nothing more to finish.
    if (input < 0) return true;
    // Every queued frame is sent before the pipe closes, so ffmpeg sees end of input only after
    // the last frame.
    if (stopFeeding() != 0) {
        error = feedFailure();
        return false;
    }
    ::close(input);
    input = -1;
    // A negative status means ffmpeg was killed, and 0 means it exited cleanly; only then is the
    // file renamed into place.
    const int status = waitForWriter();
    if (status == 0) return output.commit(error);
    error =
        failure(status < 0 ? "ffmpeg failed (killed)" : "ffmpeg failed (exit status " + std::to_string(status) + ")");
    return false;
}

// Closes the pipe, reaps ffmpeg and gives up the temporary file before reading its messages. When
// they contain the text of a known write cause, that cause is given in plain words; otherwise
// ffmpeg's own text is added to what.
std::string cVideoPipe::failure(const std::string& what)
{
    if (input >= 0) ::close(input);
    input = -1;
    waitForWriter();
    output.abandon();
    const std::string said = readAll(messages);
    for (int cause : fileWriteCauses) {
        if (said.find(std::strerror(cause)) != std::string::npos) {
            return path + ": cannot write the video: " + plainCause(cause);
        }
    }
    return said.empty() ? what : what + "; ffmpeg said:\n" + said;
}
