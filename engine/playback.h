// SPDX-License-Identifier: MIT
#pragma once
// The viewer's control over the running demo: where it starts, pause and resume, seeking.
// Picture and soundtrack are always told together, so the music follows every move; the
// clock readings come from the caller, so tests drive it with made-up ones.
#include "base/recent_median.h"
#include "engine/picture_clock.h"

class cSoundtrack;

class cPlayback {
public:
    // Before startPlaying: where the timeline and the music start (milliseconds, not below 0).
    void setStart(double milliseconds);
    double startTime() const { return start; }
    // Plays the soundtrack from the start and sets the picture's time there; a pause or seek
    // asked for before (a key while loading) takes effect now.
    void startPlaying(cSoundtrack* newSound);
    // The demo time for a frame whose clock is read at `system` milliseconds since the clock's
    // reset: what will be heard when it appears, the recent presenting delay later.
    float time(double system);
    // A frame read `delay` milliseconds ago is on screen now. The middle of the recent delays
    // leads the frames that follow, so one slow frame does not shift the next ones.
    void presented(double delay);
    double lead() const { return presentLead; }
    void togglePause();
    bool isPaused() const { return paused; }
    // Moves picture and music by `milliseconds` from the time last shown, never below 0; past
    // the timeline's end the run ends as it does when the end is played.
    void seekBy(double milliseconds);

private:
    cSoundtrack* sound = nullptr;
    cPictureClock picture;
    bool begun = false;
    bool paused = false;
    double start = 0.0;
    float shown = 0.0f;
    cRecentMedian<15> delays;
    double presentLead = 0.0;
};
