// SPDX-License-Identifier: MIT
#include "engine/picture_clock.h"

#include <algorithm>
#include <cmath>

std::optional<double> cPictureClock::live(double system, std::optional<double> heard)
{
    if (!heard || !std::isfinite(*heard)) return std::nullopt;
    if (!lastHeard || *heard != *lastHeard) {
        lastHeard = heard;
        heardMovedAt = system;
        return heard;
    }
    if (system - heardMovedAt > stallLimit) return std::nullopt;
    return heard;
}

float cPictureClock::follow(double system, std::optional<double> heard)
{
    const double step = std::max(0.0, system - lastSystem);
    lastSystem = std::max(lastSystem, system);
    if (paused) return shown;
    const std::optional<double> sound = live(system, heard);
    if (!started) {
        // The first sound sets the time outright; without any, the picture runs alone from 0.
        if (sound) {
            started = true;
            afterSeek = false;
            time = *sound;
        } else if (system >= startWait) {
            started = true;
            time = origin + system - startWait;
        }
    } else if (sound && afterSeek && std::abs(*sound - time) < stallLimit) {
        // The first sound after a seek sets the time as the first sound of all does, so the
        // picture does not lead the music by the output's latency for seconds; the picture
        // holds still until the sound has caught up.
        afterSeek = false;
        time = *sound;
    } else {
        double correction = 0.0;
        if (sound) {
            const double gap = *sound - (time + step);
            const double limit = maxSlew / 1000.0 * step;
            correction = std::clamp(gap * std::min(1.0, step / settle), -limit, limit);
        }
        // The correction never exceeds a small fraction of the step, so time only moves on.
        time += step + correction;
    }
    shown = std::max(shown, static_cast<float>(std::max(0.0, time)));
    return shown;
}

void cPictureClock::pause(bool newPaused) { paused = newPaused; }

void cPictureClock::seek(double target)
{
    origin = std::max(0.0, target);
    time = origin;
    shown = static_cast<float>(origin);
    lastHeard.reset();
    afterSeek = true;
}
