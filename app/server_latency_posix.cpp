// SPDX-License-Identifier: MIT
#include "app/server_latency.h"

#include <cstdlib>
#include <string>

#include <pulse/pulseaudio.h>
#include <unistd.h>

// The loop thread calls back with this object's address, so the object stops the loop before it
// goes away.
cServerLatency::~cServerLatency() { stop(); }

void cServerLatency::start(cReading newReading)
{
    // Any earlier connection is torn down first, so its thread has ended before reading is
    // replaced and never calls a half-assigned function.
    stop();
    reading = std::move(newReading);
    loop = pa_threaded_mainloop_new();
    if (!loop) return;
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Kestrune latency");
    if (!context) {
        stop();
        return;
    }
    // The state callback is set before connecting, so the change to READY cannot pass unseen.
    pa_context_set_state_callback(context, contextChanged, this);
    // Asking must never start a server the output did not use.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop) < 0) {
        // Either failure ends with no readings at all; stop() frees the context and the loop.
        stop();
    }
}

void cServerLatency::stop()
{
    if (!loop) return;
    // Holding the lock keeps the loop thread out of ask and answer while the timer and context are
    // freed; clearing the callback keeps disconnect from re-entering contextChanged.
    pa_threaded_mainloop_lock(loop);
    if (timer) pa_threaded_mainloop_get_api(loop)->time_free(timer);
    timer = nullptr;
    if (context) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    pa_threaded_mainloop_unlock(loop);
    // The loop's lock has been released before the thread is stopped and joined.
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    loop = nullptr;
}

void cServerLatency::contextChanged(pa_context* context, void* self)
{
    auto& latency = *static_cast<cServerLatency*>(self);
    // Other states start nothing, and a second READY while the timer exists adds no second timer;
    // the first ask is due at once.
    if (pa_context_get_state(context) != PA_CONTEXT_READY || latency.timer) return;
    latency.timer = pa_context_rttime_new(context, pa_rtclock_now(), ask, self);
}

void cServerLatency::ask(pa_mainloop_api*, pa_time_event* event, const timeval*, void* self)
{
    auto& latency = *static_cast<cServerLatency*>(self);
    // Answers arrive later through answer, one per stream on the server and then one with last
    // set. A null operation only skips this round.
    if (pa_operation* asking = pa_context_get_sink_input_info_list(latency.context, answer, self)) {
        pa_operation_unref(asking);
    }
    // Re-armed from the time of this firing, so asking repeats about every 250 ms: fired at t,
    // next at t + 250000 µs.
    pa_context_rttime_restart(latency.context, event, pa_rtclock_now() + askEveryMilliseconds * PA_USEC_PER_MSEC);
}

void cServerLatency::answer(pa_context*, const pa_sink_input_info* info, int last, void* self)
{
    // The closing call of the list carries no stream.
    if (last || !info) return;
    // The server tells each stream's client process; this program has one output stream.
    const char* process = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    // A missing or non-numeric id (strtol gives 0) never matches this process's id.
    if (!process || std::strtol(process, nullptr, 10) != long(getpid())) return;
    // Both parts are microseconds: 40000 + 25000 gives 65.0 ms.
    static_cast<cServerLatency*>(self)->reading(double(info->buffer_usec + info->sink_usec) / 1000.0);
}
