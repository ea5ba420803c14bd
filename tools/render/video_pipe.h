#pragma once
// Frames to an H.264 file through an ffmpeg child process, which also cuts the music to the
// rendered span and muxes it as AAC, so the result plays in any browser or player.
#include <string>
#include <sys/types.h>
#include <vector>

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
    ~cVideoPipe();
    // Starts ffmpeg reading raw RGB frames; false with a reason when it cannot be run.
    bool open(const cVideoSettings& settings, std::string& error);
    // One frame of width x height x 3 bytes, top row first.
    bool write(const std::vector<unsigned char>& rgb, std::string& error);
    // Ends the input and waits for ffmpeg; false when it did not finish the file.
    bool close(std::string& error);

private:
    int input = -1;
    pid_t child = -1;
};
