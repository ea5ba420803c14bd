#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints the soundtrack's figures: format, loudness, tempo, what happens at
each cut, the 43 Hz energy per section and the hits under the strobe.

Usage: /usr/bin/python3 tools/music/measure.py [FILE.mp3] [--spectrograms DIR]"""
import argparse
import json
import os
import re
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from score import CUTS, STROBE  # noqa: E402

SR = 44100
DEFAULT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "datas", "KoRiM_-_Tide_Of_Ages.mp3"))
SCENES = ("logo intro", "tunnel build", "tunnel after flare", "cube field", "mesh flight 1",
          "mesh flight 2", "pyramids + strobe", "particle credits", "second tunnel", "finale")


def ebur128(path, start=None, duration=None):
    """(integrated LUFS, true peak dBFS) from ffmpeg's EBU R128 meter, of the
    whole file or of `duration` seconds from `start`."""
    window = [] if start is None else ["-ss", str(start), "-t", str(duration)]
    run = subprocess.run(["ffmpeg", "-nostats", "-hide_banner"] + window + ["-i", path, "-filter_complex",
                          "ebur128=peak=true", "-f", "null", "-"], capture_output=True, text=True)
    summary = run.stderr[run.stderr.rfind("Summary:"):]
    integrated = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if run.returncode != 0 or not integrated:
        sys.exit(f"{path}: ffmpeg could not measure loudness ({run.stderr.strip().splitlines()[-1:]})")
    return float(integrated.group(1)), float(peak.group(1)) if peak else float("nan")


def decode(path):
    run = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-ac", "2", "-ar", str(SR), "-"],
                         capture_output=True)
    if run.returncode != 0:
        sys.exit(f"{path}: cannot decode ({run.stderr.decode(errors='replace').strip()})")
    return np.frombuffer(run.stdout, dtype="<f4").reshape(-1, 2).T.astype(float)


def probe(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "format=duration,bit_rate:stream=sample_rate,channels,codec_name",
                          "-of", "json", path], capture_output=True, text=True)
    info = json.loads(run.stdout or "{}")
    if not info.get("streams"):
        sys.exit(f"{path}: not an audio file")
    return info["format"], info["streams"][0]


def onsetEnvelope(mono, frame=1024, hop=128):
    """Positive spectral flux on a log-magnitude spectrum; time = frame centre."""
    window = np.hanning(frame)
    count = (len(mono) - frame) // hop
    idx = np.arange(frame)[None, :] + hop * np.arange(count)[:, None]
    flux = np.zeros(count)
    for chunk in np.array_split(np.arange(count), max(1, count // 4000)):
        mags = np.log1p(100.0 * np.abs(np.fft.rfft(mono[idx[chunk]] * window, axis=1)))
        prev = np.log1p(100.0 * np.abs(np.fft.rfft(mono[idx[chunk] - hop] * window, axis=1))) \
            if chunk[0] > 0 else np.vstack([mags[:1], mags[:-1]])
        flux[chunk] = np.maximum(mags - prev, 0.0).sum(axis=1)
    times = (np.arange(count) * hop + frame / 2) / SR
    return times, flux


def tempo(times, flux):
    """BPM whose beat period and its multiples best match the onset autocorrelation."""
    hop = times[1] - times[0]
    x = flux - flux.mean()
    size = 1 << int(np.ceil(np.log2(2 * len(x))))
    ac = np.fft.irfft(np.abs(np.fft.rfft(x, size)) ** 2)[:len(x)]
    bpms = np.arange(80.0, 200.0, 0.05)
    scores = [sum(np.interp(k * 60.0 / b / hop, np.arange(len(ac)), ac) for k in (1, 2, 4, 8)) for b in bpms]
    return bpms[int(np.argmax(scores))]


def peakNear(times, flux, t, radius):
    sel = np.where(np.abs(times - t) <= radius)[0]
    best = sel[np.argmax(flux[sel])]
    return times[best], flux[best]


def bandLevels(mono, a, b):
    """Third-octave band levels (dB) of the stretch a..b seconds."""
    seg = mono[int(a * SR):int(b * SR)]
    power = np.abs(np.fft.rfft(seg * np.hanning(len(seg)))) ** 2
    freqs = np.fft.rfftfreq(len(seg), 1.0 / SR)
    edges = 40.0 * 2.0 ** (np.arange(25) / 3.0)
    return np.array([10 * np.log10(power[(freqs >= lo) & (freqs < hi)].sum() + 1e-12)
                     for lo, hi in zip(edges[:-1], edges[1:])])


def novelty(mono, t, span=1.5):
    """How much the sound changes across t: mean absolute band-level difference (dB)."""
    return float(np.mean(np.abs(bandLevels(mono, t - span, t) - bandLevels(mono, t, t + span))))


def bin43(mono):
    """Magnitude of the second bin of a Hann-windowed 1024-point FFT (about 43 Hz)
    per 1024-sample frame, scaled by 2/N as the demo's analyser does (a
    full-scale sine in that bin reads 0.5)."""
    window = 0.5 * (1.0 - np.cos(2 * np.pi * np.arange(1024) / 1024))
    frames = mono[:len(mono) // 1024 * 1024].reshape(-1, 1024) * window
    basis = np.exp(-2j * np.pi * np.arange(1024) / 1024)
    return 2.0 * np.abs(frames @ basis) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=DEFAULT)
    parser.add_argument("--spectrograms", metavar="DIR", help="write sox spectrograms of the whole track and each section")
    args = parser.parse_args()
    if not os.path.isfile(args.file):
        sys.exit(f"{args.file}: no such file")
    fmt, stream = probe(args.file)
    x = decode(args.file)
    mono = x.mean(axis=0)
    integrated, truePeak = ebur128(args.file)
    print(f"file            {args.file}")
    print(f"duration        {float(fmt['duration']):.3f} s (decoded {x.shape[1] / SR:.3f} s)")
    print(f"format          {stream['codec_name']}, {stream['sample_rate']} Hz, {stream['channels']} channels, "
          f"{int(fmt['bit_rate']) / 1000:.0f} kbit/s average")
    print(f"loudness        {integrated:.1f} LUFS integrated, true peak {truePeak:.1f} dBFS, "
          f"sample peak {20 * np.log10(np.max(np.abs(x))):.2f} dBFS")
    tail = x[:, int(CUTS[-1] * SR):]
    print(f"after {CUTS[-1]:.0f} s    peak {20 * np.log10(max(np.max(np.abs(tail)), 1e-10)):.1f} dBFS")
    side = (x[0] - x[1]) / 2
    print(f"stereo          side/mid RMS {np.sqrt(np.mean(side ** 2) / np.mean(mono ** 2)):.2f}, "
          f"L/R correlation {np.corrcoef(x[0], x[1])[0, 1]:.2f}")
    times, flux = onsetEnvelope(mono)
    print(f"tempo           {tempo(times, flux):.1f} BPM estimated (target 162.0)")

    # Spectral change across bar lines inside sections, to compare the cuts with.
    inside = [a + k * 4 * 60.0 / 162.0 for a, b in zip(CUTS[:-1], CUTS[1:])
              for k in range(1, int((b - a) / (4 * 60.0 / 162.0))) if a + k * 4 * 60.0 / 162.0 < b - 1.5]
    usual = np.median([novelty(mono, t) for t in inside if t > 1.5])
    print("\ncut        onset peak (time, offset)   strength/median   RMS dB before -> after   spectral change")
    median = np.median(flux)
    for cut in CUTS[1:-1]:
        when, strength = peakNear(times, flux, cut, 0.03)
        rms = [20 * np.log10(np.sqrt(np.mean(mono[int(a * SR):int(b * SR)] ** 2)) + 1e-12)
               for a, b in ((cut - 0.6, cut - 0.05), (cut, cut + 0.6))]
        print(f"{cut:7.2f} s  {when:8.3f} s {1000 * (when - cut):+6.1f} ms   {strength / median:8.1f}x"
              f"        {rms[0]:6.1f} -> {rms[1]:6.1f}        {novelty(mono, cut):5.1f} dB")
    print(f"(spectral change across an ordinary bar line: median {usual:.1f} dB)")

    print("\nsection                           43 Hz bin mean   peak    30-60 Hz RMS dB   RMS dB   LUFS")
    level = bin43(mono)
    frameTimes = (np.arange(len(level)) + 0.5) * 1024 / SR
    spectrum = np.fft.rfft(mono)
    freqs = np.fft.rfftfreq(len(mono), 1.0 / SR)
    low = np.fft.irfft(spectrum * ((freqs >= 30) & (freqs <= 60)), len(mono))
    rows = []
    for name, a, b in zip(SCENES, CUTS[:-1], CUTS[1:]):
        sel = (frameTimes >= a) & (frameTimes < b)
        band = 20 * np.log10(np.sqrt(np.mean(low[int(a * SR):int(b * SR)] ** 2)))
        full = 20 * np.log10(np.sqrt(np.mean(mono[int(a * SR):int(b * SR)] ** 2)))
        rows.append((level[sel].mean(), name))
        print(f"{a:6.2f}-{b:6.2f} {name:19s} {level[sel].mean():10.4f} {level[sel].max():8.4f}"
              f" {band:12.1f} {full:14.1f} {ebur128(args.file, a, b - a)[0]:7.1f}")
    print(f"strongest 43 Hz: {max(rows)[1]}")

    print("\nstrobe peak   wanted   onset found   offset    flux (relative)   hit level (relative)")
    found = [peakNear(*onsetEnvelope(mono[int((t - 0.1) * SR):int((t + 0.1) * SR)], 512, 32), 0.1, 0.04)
             for t, _ in STROBE]
    top = max(s for _, s in found)
    spectrum = np.fft.rfft(mono)
    presence = np.fft.irfft(spectrum * ((freqs >= 1000) & (freqs <= 8000)), len(mono))
    levels = [np.max(np.abs(presence[int(t * SR):int((t + 0.03) * SR)])) for t, _ in STROBE]
    for (t, wanted), (when, strength), lv in zip(STROBE, found, levels):
        print(f"{t:9.3f} s   {wanted:4.1f}   {t - 0.1 + when:9.3f} s  {1000 * (when - 0.1):+6.1f} ms   "
              f"{strength / top:8.2f}          {lv / max(levels):6.2f}")

    run = subprocess.run(["sox", args.file, "-n", "stats"], capture_output=True, text=True)
    print("\nsox stats")
    print("\n".join(line for line in run.stderr.splitlines()
                    if line.split("  ")[0] in ("DC offset", "Pk lev dB", "RMS lev dB", "RMS Pk dB", "Crest factor", "Flat factor", "Pk count")))
    if args.spectrograms:
        os.makedirs(args.spectrograms, exist_ok=True)
        subprocess.run(["sox", args.file, "-n", "remix", "1,2", "spectrogram", "-x", "1600", "-y", "513", "-z", "90",
                        "-t", "whole track", "-o", os.path.join(args.spectrograms, "whole.png")], check=True)
        for k, (name, a, b) in enumerate(zip(SCENES, CUTS[:-1], CUTS[1:])):
            subprocess.run(["sox", args.file, "-n", "remix", "1,2", "trim", str(a), str(b - a), "spectrogram",
                            "-x", "1200", "-y", "513", "-z", "90", "-t", name,
                            "-o", os.path.join(args.spectrograms, f"{k:02d}.png")], check=True)


if __name__ == "__main__":
    main()
