#pragma once
// Frames to an H.264 file through an ffmpeg child process, which also cuts the music to the
// rendered span and muxes it as AAC, so the result plays in any browser or player. ffmpeg
// writes a temporary file that replaces the target only when the video is complete.
#include <string>
#include <sys/types.h>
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
};

class cVideoPipe {
public:
    // Ends a running ffmpeg and removes the unfinished file.
    ~cVideoPipe();
    // Starts ffmpeg reading raw RGB frames; false with a reason when it cannot be run.
    bool open(const cVideoSettings& settings, std::string& error);
    // One frame of width x height x 3 bytes, top row first.
    bool write(const std::vector<unsigned char>& rgb, std::string& error);
    // Ends the input, waits for ffmpeg and puts the video in place; false with the cause
    // when ffmpeg did not finish the file.
    bool close(std::string& error);

private:
    // Waits for ffmpeg and tells why it failed, in ffmpeg's words when no plainer are known.
    std::string failure(const std::string& what);

    std::string path;
    int input = -1;
    int messages = -1;  // ffmpeg's standard error, kept until the end
    cOutputFile output;
};

// Kills and waits for a running ffmpeg and lets no new one start: for a process that ends
// early, on a signal or an error. Safe to call from any thread.
void endVideoWriter();
