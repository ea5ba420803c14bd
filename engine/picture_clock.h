// SPDX-License-Identifier: MIT
#pragma once
// Demo time for the picture: the system clock, steered slowly towards the music as it is
// heard, so the picture neither leads the sound by the output's latency nor drifts away from
// it when the sound card's clock and the system's disagree; after a stall or a dropout it
// rejoins the sound at once. It only sees the readings it is given, so tests drive it with
// made-up clocks.
#include <optional>

class cPictureClock {
public:
    // The longest the picture holds time 0 waiting for the first sound before it runs alone.
    static constexpr double startWait = 250.0;
    // A heard position that stays the same for longer than this (milliseconds of system time)
    // comes from a stalled output and is ignored until it moves again.
    static constexpr double stallLimit = 100.0;
    // The fastest correction, in milliseconds per second: slow enough that no one sees the
    // picture speed up or slow down, fast enough for a sound card whose clock is a few
    // tenths of a percent off.
    static constexpr double maxSlew = 5.0;
    // Below that limit a gap closes with this time constant in milliseconds, so the jitter of
    // the readings averages out instead of shaking the picture's pace.
    static constexpr double settle = 1000.0;
    // A gap wider than this (milliseconds) comes from a stall or a dropout, not from drift: once
    // it has lasted `rejoinAfter` milliseconds of system time, so one odd reading does not
    // move the picture, the picture jumps forward to the sound, or holds still until the
    // sound reaches it, as time never runs backwards.
    static constexpr double rejoinLimit = 50.0;
    static constexpr double rejoinAfter = 50.0;

    // Demo time in milliseconds for a frame read at `system` milliseconds since the system
    // clock's reset, given the position in the track being heard at that moment (negative
    // while the first samples are still on their way out; nothing while no sound plays), and
    // shown `lead` milliseconds later: the time heard when the frame appears. Never below 0
    // and never below what it returned before.
    float follow(double system, std::optional<double> heard, double lead = 0.0);
    // While paused, follow returns the same time whatever the clocks say; resuming goes on
    // from there, so the pause's length never counts.
    void pause(bool paused);
    bool isPaused() const { return paused; }
    // Moves the time to `target` milliseconds (the one way it goes backwards); before the
    // first sound it is where the picture starts. The heard positions that follow must count
    // from there too.
    void seek(double target);

private:
    bool started = false;
    bool paused = false;
    // Until the first sound heard after a seek.
    bool afterSeek = false;
    // Still until the sound, which fell behind, has caught up.
    bool holding = false;
    // Since when the sound has been more than rejoinLimit away, while it is.
    std::optional<double> wideSince;
    // Where the time starts, or was last moved to.
    double origin = 0.0;
    double lastSystem = 0.0;
    // Below 0 until the first samples are heard.
    double time = 0.0;
    float shown = 0.0f;
    std::optional<double> lastHeard;
    double heardMovedAt = 0.0;

    // The heard position when it can be trusted: present, a number, and not stuck.
    std::optional<double> live(double system, std::optional<double> heard);
};
