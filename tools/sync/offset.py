#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How far the picture is from the sound in one recording of the player.

The recording holds the screen and the sound server's output on one clock (ffmpeg with
-copyts: both carry wall-clock timestamps). The track time heard at each moment comes from
cross-correlating the recorded sound with the decoded track, second by second; the demo time
shown in each grabbed picture from matching it against offline renders at 10 ms steps. The
offset is heard minus shown: positive when the picture is late. Pictures that look the same
over neighbouring renders (a still title) tell no time and are left out.

usage: offset.py WORK LABEL [CUT_MS ...]
WORK holds track.raw (the decoded track, mono s16 at 44100 Hz), reference.gray and
reference.txt (the renders as 80x60 grey frames, and the first one's time and the step),
and LABEL's recording: LABEL-sound.raw (stereo s16), LABEL-sound.txt (each sound packet's
time and size in bytes), LABEL-pictures.gray and LABEL-pictures.txt (each picture's time).
"""
import sys

import numpy as np

RATE = 44100
DECIMATE = 10  # correlation at 4410 Hz: well under a millisecond per step
PIXELS = 80 * 60


def load_times(path):
    with open(path) as f:
        return np.array([float(line.split(",")[0]) for line in f if line.strip()])


def first_sample_time(path):
    """When the first recorded sample was captured. The pulse input's stamps settle only after
    a second or so (its filter starts from the first reading), so the stamp of each packet,
    less the sound recorded before it, is taken over the second half of the recording."""
    with open(path) as f:
        packets = np.array([[float(v) for v in line.split(",")[:2]] for line in f if line.strip()])
    before = np.concatenate(([0.0], np.cumsum(packets[:, 1] / 4 / RATE)[:-1]))
    anchors = packets[:, 0] - before
    return float(np.median(anchors[len(anchors) // 2 :]))


def low_rate(samples):
    usable = len(samples) // DECIMATE * DECIMATE
    return samples[:usable].astype(np.float64).reshape(-1, DECIMATE).mean(axis=1)


def best_lag(part, whole):
    """The offset of `part` in `whole` with the highest normalised correlation."""
    n = len(part)
    size = 1 << int(np.ceil(np.log2(len(whole) + n)))
    corr = np.fft.irfft(np.fft.rfft(whole, size) * np.conj(np.fft.rfft(part - part.mean(), size)), size)
    corr = corr[: len(whole) - n + 1]
    energy = np.convolve(whole * whole, np.ones(n), "valid") - np.convolve(whole, np.ones(n), "valid") ** 2 / n
    score = corr / np.sqrt(np.maximum(energy, 1e-9))
    lag = int(np.argmax(score))
    return lag, score[lag] / np.sqrt(np.sum((part - part.mean()) ** 2) + 1e-9)


def heard_times(work, label, span):
    """(wall-clock seconds, track milliseconds heard then) for each recorded stretch with sound,
    looked for within `span` (milliseconds) of the track, where the music does not repeat."""
    rate = RATE / DECIMATE
    skip = int(span[0] * rate / 1000.0)
    track = low_rate(np.fromfile(f"{work}/track.raw", dtype=np.int16))[skip : int(span[1] * rate / 1000.0)]
    sound = low_rate(np.fromfile(f"{work}/{label}-sound.raw", dtype=np.int16).reshape(-1, 2).mean(axis=1))
    start = first_sample_time(f"{work}/{label}-sound.txt")
    # Half-second windows every quarter second: a dropout (the sound falling behind) spoils
    # only the windows across it.
    window = int(rate / 2)
    points = []
    for first in range(0, len(sound) - window, window // 2):
        part = sound[first : first + window]
        if np.abs(part).max() < 300:
            continue
        lag, quality = best_lag(part, track)
        if quality < 0.7:
            continue
        points.append((start + (first + window / 2) / rate, (skip + lag + window / 2) / rate * 1000.0))
    return np.array(points)


def main():
    work, label = sys.argv[1], sys.argv[2]
    cuts = [float(c) for c in sys.argv[3:]]
    reference = np.fromfile(f"{work}/reference.gray", dtype=np.uint8).reshape(-1, PIXELS).astype(np.float32)
    ref_from, ref_step = load_times(f"{work}/reference.txt")[:2]
    heard = heard_times(work, label, (ref_from - 2000.0, ref_from + len(reference) * ref_step + 2000.0))
    if len(heard) < 2:
        print(f"{label}: the recorded sound was not found in the track")
        return 1
    pictures = np.fromfile(f"{work}/{label}-pictures.gray", dtype=np.uint8).reshape(-1, PIXELS).astype(np.float32)
    grabbed = load_times(f"{work}/{label}-pictures.txt")
    if len(grabbed) != len(pictures):
        print(f"{label}: {len(pictures)} pictures against {len(grabbed)} grab times; cannot pair them")
        return 1

    offsets = []  # (heard ms, shown ms)
    for picture, wall in zip(pictures, grabbed):
        if wall < heard[0, 0] or wall > heard[-1, 0]:
            continue
        now = float(np.interp(wall, heard[:, 0], heard[:, 1]))
        first = max(0, int((now - 400.0 - ref_from) / ref_step))
        last = min(len(reference), int((now + 400.0 - ref_from) / ref_step) + 1)
        if last - first < 8:
            continue
        errors = ((reference[first:last] - picture) ** 2).mean(axis=1)
        best = int(np.argmin(errors))
        # Distinct only when renders five steps away already look clearly different.
        around = [errors[i] for i in (best - 5, best + 5) if 0 <= i < len(errors)]
        if not around or errors[best] > 0.5 * min(around) or errors[best] > 200.0:
            continue
        offset = 0.0
        if 0 < best < len(errors) - 1:
            a, b, c = errors[best - 1], errors[best], errors[best + 1]
            if a + c - 2 * b > 0:
                offset = 0.5 * (a - c) / (a + c - 2 * b)
        shown = ref_from + (first + best + offset) * ref_step
        offsets.append((now, shown))
    if not offsets:
        print(f"{label}: no picture could be matched to a render")
        return 1
    offsets = np.array(offsets)
    gap = offsets[:, 0] - offsets[:, 1]
    p10, p50, p90 = np.percentile(gap, [10, 50, 90])
    print(f"{label}: picture {p50:+.1f} ms from the sound (median of {len(gap)} pictures; "
          f"10-90 % {p10:+.1f} to {p90:+.1f}, all {gap.min():+.1f} to {gap.max():+.1f}; + = late)")
    # Second by second, so a picture still closing on the sound shows as a trend.
    seconds = np.floor(offsets[:, 0] / 1000.0)
    trend = [f"{second:.0f} s {np.median(gap[seconds == second]):+.0f}" for second in np.unique(seconds)]
    print(f"{label}: by second of the track: " + ", ".join(trend))
    for cut in cuts:
        after = np.nonzero(offsets[:, 1] >= cut)[0]
        before = np.nonzero(offsets[:, 1] < cut)[0]
        if len(after) == 0 or len(before) == 0 or offsets[after[0], 0] < cut - 200:
            print(f"{label}: cut at {cut / 1000:.2f} s not seen")
            continue
        first = after[0]
        print(f"{label}: cut at {cut / 1000:.2f} s first seen when {offsets[first, 0] - cut:+.1f} ms of it "
              f"were heard, that picture {gap[first]:+.1f} ms from the sound; the last picture "
              f"before it {gap[before[-1]]:+.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
