#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Renders the demo's soundtrack and writes datas/KoRiM_-_Tide_Of_Ages.mp3.

Usage (from the repository root): /usr/bin/python3 tools/music/render.py [--out FILE] [--stems DIR]
Needs Debian's python3-numpy, ffmpeg and lame. Every random source has a fixed
seed, so two runs give the same file."""
import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dsp import SR, limit, oversampledPeak  # noqa: E402
from measure import ebur128  # noqa: E402
from mix import cMix  # noqa: E402
from score import compose, CUTS  # noqa: E402

LENGTH = 164.0
FADE = (157.0, CUTS[-1])
TARGET_LUFS = -14.0
TARGET_PEAK_DB = -1.8
MAX_TRUE_PEAK_DB = -1.3
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def writeWav(path, x, seed=77):
    """16-bit stereo WAV with triangular dither."""
    rng = np.random.default_rng(seed)
    dither = (rng.random(x.shape) - rng.random(x.shape)) / 32768.0
    pcm = np.clip(np.round((x + dither) * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.T.tobytes())


def fadeOut(x):
    """Smooth fade to silence over FADE, nothing after it."""
    t = np.arange(x.shape[1]) / SR
    pos = np.clip((t - FADE[0]) / (FADE[1] - FADE[0]), 0.0, 1.0)
    return x * np.cos(pos * np.pi / 2.0) ** 2


def loudnessOf(x, scratch):
    """Integrated loudness of a float signal, measured at a safe scale."""
    scale = 0.9 / max(float(np.max(np.abs(x))), 1e-9)
    writeWav(scratch, x * scale)
    return ebur128(scratch)[0] - 20.0 * np.log10(scale)


def master(mixed, scratch, ceilingDb):
    """Loudness to the target, then a look-ahead limiter; repeated because
    the limiter takes a little loudness away."""
    gain = 10.0 ** ((TARGET_LUFS - loudnessOf(mixed, scratch)) / 20.0)
    ceiling = 10.0 ** (ceilingDb / 20.0)
    for _ in range(2):
        out = fadeOut(limit(mixed * gain, ceiling))
        for _ in range(2):
            over = oversampledPeak(out) / ceiling
            if over <= 1.0:
                break
            out = fadeOut(limit(out, ceiling / over))
        level = loudnessOf(out, scratch)
        if abs(level - TARGET_LUFS) < 0.1:
            break
        gain *= 10.0 ** ((TARGET_LUFS - level) / 20.0)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "datas", "KoRiM_-_Tide_Of_Ages.mp3"))
    parser.add_argument("--wav", help="also keep the mastered 16-bit WAV here")
    args = parser.parse_args()
    mix = cMix(LENGTH)
    compose(mix)
    mixed = mix.render()
    with tempfile.TemporaryDirectory() as tmp:
        scratch = os.path.join(tmp, "scratch.wav")
        wav = args.wav or os.path.join(tmp, "master.wav")
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        ceilingDb = TARGET_PEAK_DB
        for _ in range(3):
            writeWav(wav, master(mixed, scratch, ceilingDb))
            subprocess.run(["lame", "--quiet", "-V", "2", "-q", "0", "--noreplaygain", wav, args.out], check=True)
            integrated, truePeak = ebur128(args.out)
            if truePeak <= MAX_TRUE_PEAK_DB:
                break
            # Decoding overshoots the limiter a little: lower its ceiling by the excess.
            ceilingDb -= truePeak - MAX_TRUE_PEAK_DB + 0.2
    print(f"wrote {args.out}: {integrated:.1f} LUFS, true peak {truePeak:.1f} dBFS")


if __name__ == "__main__":
    main()
