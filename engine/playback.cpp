// SPDX-License-Identifier: MIT
#include "engine/playback.h"

#include <algorithm>

#include "engine/platform.h"

void cPlayback::setStart(double milliseconds)
{
    start = std::max(0.0, milliseconds);
    // A seek before play counts from the start.
    shown = static_cast<float>(start);
}

void cPlayback::startPlaying(cSoundtrack* newSound)
{
    sound = newSound;
    begun = true;
    // A fresh clock for every run of the same demo.
    picture = cPictureClock();
    // The picture's time begins at the start, as the seeked music's heard positions do.
    picture.seek(start);
    shown = static_cast<float>(start);
    if (sound) {
        sound->play();
        if (start > 0.0) sound->seek(start);
        // A pause asked for while loading holds the music at once.
        if (paused) sound->pause(true);
    }
    picture.pause(paused);
}

float cPlayback::time(double system)
{
    // Paused or silent, the picture gets no heard position and runs on the system clock.
    shown = picture.follow(system, sound && !paused ? sound->heardPosition() : std::nullopt, presentLead);
    return shown;
}

void cPlayback::presented(double delay)
{
    // The negated test also drops NaN.
    if (!(delay >= 0.0)) return;
    delays.add(delay);
    // Zero until the median has a value.
    presentLead = delays.value().value_or(0.0);
}

void cPlayback::togglePause()
{
    paused = !paused;
    // Before play only the flag flips; startPlaying applies it.
    if (!begun) return;
    picture.pause(paused);
    if (sound) sound->pause(paused);
}

void cPlayback::seekBy(double milliseconds)
{
    // Shown 3000 and seekBy(-5000) gives 0.
    const double target = std::max(0.0, static_cast<double>(shown) + milliseconds);
    if (!begun) {
        setStart(target);
        return;
    }
    picture.seek(target);
    if (sound) sound->seek(target);
    shown = static_cast<float>(target);
}
