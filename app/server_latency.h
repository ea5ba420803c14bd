// SPDX-License-Identifier: MIT
#pragma once
// The sound server's share of the output latency: where the sound goes through PulseAudio (or
// PipeWire, which answers the same questions), the server is asked a few times a second how
// long a sample this program writes now takes to be heard: the stream's buffer in the server
// plus the sink's own latency. No server, or no stream of this program on it: no readings.
#include <functional>

struct pa_context;
struct pa_threaded_mainloop;
struct pa_time_event;
struct pa_mainloop_api;
struct pa_sink_input_info;
struct timeval;

class cServerLatency {
public:
    // Receives each reading in milliseconds, on the server connection's own thread.
    using cReading = std::function<void(double milliseconds)>;

    cServerLatency() = default;
    ~cServerLatency();
    cServerLatency(const cServerLatency&) = delete;
    cServerLatency& operator=(const cServerLatency&) = delete;

    // Connects to the server the output uses, without starting one; quietly does nothing when
    // there is none.
    void start(cReading reading);
    void stop();

private:
    static constexpr int askEveryMilliseconds = 250;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_time_event* timer = nullptr;
    cReading reading;

    static void contextChanged(pa_context* context, void* self);
    static void ask(pa_mainloop_api* api, pa_time_event* event, const timeval* when, void* self);
    static void answer(pa_context* context, const pa_sink_input_info* info, int last, void* self);
};
