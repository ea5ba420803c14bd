#pragma once
// The soundtrack: one MP3 streamed and looped on the default output device, and the
// spectrum of what is being played, which the cube field pulses with.
#include <string>

class cMusic {
public:
    virtual ~cMusic() = default;
    // Opens the output device and the stream; failures leave a silent music object.
    virtual void init(const std::string& path);
    virtual void play();
    virtual void stop();
    // Writes 512 magnitudes of the latest 1024 output frames (zeros without a stream).
    virtual void getSpectrum(float* buffer);
};
