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

float cPictureClock::follow(double system, std::optional<double> heard, double lead)
{
    const double step = std::max(0.0, system - lastSystem);
    lastSystem = std::max(lastSystem, system);
    if (paused) return shown;
    const std::optional<double> sound = live(system, heard);
    if (!sound) holding = false;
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
    } else if (holding) {
        if (*sound >= time) {
            holding = false;
            time = *sound;
        }
    } else {
        const double gap = sound ? *sound - (time + step) : 0.0;
        if (std::abs(gap) <= rejoinLimit) {
            wideSince.reset();
        } else if (!wideSince) {
            wideSince = system;
        }
        if (wideSince && system - *wideSince >= rejoinAfter) {
            wideSince.reset();
            afterSeek = false;
            if (gap > 0.0) {
                time = *sound;
            } else {
                holding = true;
            }
        } else {
            const double limit = maxSlew / 1000.0 * step;
            const double correction = std::clamp(gap * std::min(1.0, step / settle), -limit, limit);
            // The correction never exceeds a small fraction of the step, so time only moves on.
            time += step + correction;
        }
    }
    // Until then the picture holds where it starts.
    if (started) shown = std::max(shown, static_cast<float>(std::max(0.0, time + lead)));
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
    holding = false;
    wideSince.reset();
}
