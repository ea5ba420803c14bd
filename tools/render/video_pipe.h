// SPDX-License-Identifier: MIT
#pragma once
// Frames to an H.264 file through an ffmpeg child process, which also cuts the music to the
// rendered span and muxes it as AAC, so the result plays in any browser or player. ffmpeg
// writes a temporary file that replaces the target only when the video is complete.
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "base/output_file.h"

struct cVideoSettings {
    std::string path;
    int width;
    int height;
    double fps;
    std::string music;  // left out, with a note on standard error, when it cannot be read
    double fromMs;
    double lengthMs;
    std::string preset;  // an x264 preset name
    int crf;             // x264 constant rate factor, 0 (lossless) to 51
};

// x264's preset names, fastest first, null-terminated. The default, superfast at quality 18,
// looks as medium at 18 does for a third of its encoding work, which leaves the cores to
// drawing; the file is nearly twice as large.
extern const char* const videoPresets[];
extern const char* const defaultVideoPreset;
constexpr int defaultVideoCrf = 18;
bool isVideoPreset(const std::string& name);
// The presets as a sentence: "ultrafast, superfast, ... or placebo".
std::string videoPresetList();

class cVideoPipe {
public:
    // Ends a running ffmpeg and removes the unfinished file.
    ~cVideoPipe();
    // Starts ffmpeg reading raw frames, and the thread that feeds it; false with a reason when
    // it cannot be run.
    bool open(const cVideoSettings& settings, std::string& error);
    // Hands over one frame of width x height BGRA bytes, bottom row first; the bytes are copied,
    // and written to ffmpeg by the feeding thread while the caller draws the next frame. Waits
    // only while ffmpeg lags a few frames behind.
    bool write(const unsigned char* bgra, std::string& error);
    // Ends the input once every frame is written, waits for ffmpeg and puts the video in place;
    // false with the cause when ffmpeg did not finish the file.
    bool close(std::string& error);

private:
    // The feeding thread: writes the filled slots in order until told to stop or a write fails.
    void feed();
    // Stops the feeding thread once the frames handed over are written (or at once when ffmpeg
    // has gone); the errno of a failed write, or 0.
    int stopFeeding();
    // Stops the feeding thread and tells why its write failed.
    std::string feedFailure();
    // Waits for ffmpeg and tells why it failed, in ffmpeg's words when no plainer are known.
    std::string failure(const std::string& what);

    std::string path;
    int input = -1;
    int messages = -1;  // ffmpeg's standard error, kept until the end
    cOutputFile output;

    // Frames on their way to ffmpeg: a ring of slots, filled by write and emptied by feed.
    std::vector<std::vector<unsigned char>> slots;
    std::size_t firstFilled = 0;
    std::size_t filled = 0;
    bool ending = false;
    int writeError = 0;  // errno of the feeding thread's failed write
    std::mutex lock;
    std::condition_variable changed;
    std::thread feeder;
};

// Kills and waits for a running ffmpeg and lets no new one start: for a process that ends
// early, on a signal or an error. Safe to call from any thread.
void endVideoWriter();
