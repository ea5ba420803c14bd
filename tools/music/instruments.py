# SPDX-License-Identifier: MIT
"""The soundtrack's instruments. Drums and effects are one-shots (cached, so a
repeated hit costs nothing); tonal parts render whole note lists at once."""
from functools import lru_cache

import numpy as np

from dsp import (SR, samples, midiToHz, constant, saw, square, sine, noise, envelope,
                 partials, svf, bandpass, lowpass, pan)


@lru_cache(maxsize=None)
def kick(tune=52.0, length=0.32):
    """Sine body with a fast pitch drop; `tune` is where the tail settles."""
    n = samples(length)
    t = np.arange(n) / SR
    freq = tune + tune * 4.0 * np.exp(-t / 0.009) + tune * 0.7 * np.exp(-t / 0.05)
    amp = np.exp(-t / (length * 0.42)) * envelope(n, 0.0005, 0.03)
    body = sine(freq) * amp
    tick = bandpass(noise(n, 11), 1500.0, 6000.0) * np.exp(-t / 0.003) * 0.15
    return np.tanh(1.8 * (body + tick)) / np.tanh(1.8)


@lru_cache(maxsize=None)
def snare(seed=0, tone=190.0, length=0.22):
    n = samples(length)
    t = np.arange(n) / SR
    body = (sine(constant(tone, n)) + 0.5 * sine(constant(tone * 1.74, n))) * np.exp(-t / 0.035)
    rattle = bandpass(noise(n, 100 + seed), 1200.0, 9000.0) * np.exp(-t / (length * 0.3))
    return np.tanh(1.4 * (0.55 * body + 0.9 * rattle)) * envelope(n, 0.0005, 0.02)


@lru_cache(maxsize=None)
def clap(seed=0):
    n = samples(0.3)
    t = np.arange(n) / SR
    bursts = sum(np.exp(-np.clip(t - d, 0, None) / 0.005) * (t >= d) for d in (0.0, 0.009, 0.019))
    env = 0.6 * bursts + np.exp(-np.clip(t - 0.027, 0, None) / 0.07) * (t >= 0.027)
    return bandpass(noise(n, 200 + seed), 900.0, 5500.0) * env * 0.8


@lru_cache(maxsize=None)
def hat(open_=False, seed=0):
    """Metallic square cluster plus air, the classic drum-machine recipe."""
    length = 0.45 if open_ else 0.07
    n = samples(length)
    t = np.arange(n) / SR
    metal = sum(square(constant(f * 1.7, n), 0.13 * i) for i, f in
                enumerate((205.3, 304.4, 369.6, 522.7, 540.0, 800.0)))
    body = bandpass(0.6 * metal / 6.0 + 0.5 * noise(n, 300 + seed), 7000.0, 14000.0, 2)
    return body * np.exp(-t / (length * 0.25)) * envelope(n, 0.0005, 0.01) * 1.4


@lru_cache(maxsize=None)
def shaker(seed=0):
    n = samples(0.09)
    t = np.arange(n) / SR
    return bandpass(noise(n, 400 + seed), 4500.0, 11000.0) * np.minimum(t / 0.012, 1) * np.exp(-t / 0.025)


@lru_cache(maxsize=None)
def cymbal(seed=0, length=2.6, ride=False):
    """Stereo crash (or a tighter ride with a bell) from noise and metal."""
    n = samples(length)
    t = np.arange(n) / SR
    sides = []
    for ch in range(2):
        metal = sum(square(constant(f, n), 0.21 * i + 0.37 * ch) for i, f in
                    enumerate((431.0, 587.0, 845.0, 1201.0, 1569.0, 1887.0)))
        wash = bandpass(0.35 * metal / 6.0 + noise(n, 500 + seed * 2 + ch), 3500.0 if ride else 2500.0, 12000.0, 2)
        sides.append(wash)
    tail = length * (0.14 if ride else 0.2)
    out = np.stack(sides) * np.exp(-t / tail) * envelope(n, 0.001, 0.3)
    if ride:
        bell = partials(2650.0, length, (1.0, 1.51, 2.33), (0.5, 0.3, 0.2), (0.6, 0.4, 0.3))
        out += np.stack([bell, bell]) * 0.6
    return out * (0.5 if ride else 0.7)


@lru_cache(maxsize=None)
def tom(freq=110.0):
    n = samples(0.45)
    t = np.arange(n) / SR
    body = sine(freq * (1.0 + 0.6 * np.exp(-t / 0.03))) * np.exp(-t / 0.12)
    skin = bandpass(noise(n, 600), 300.0, 3000.0) * np.exp(-t / 0.02) * 0.3
    return np.tanh(1.5 * (body + skin)) * envelope(n, 0.0005, 0.03)


@lru_cache(maxsize=None)
def impact(seed=0, length=3.0):
    """Section opener: sub drop, a low noise burst and a crash."""
    n = samples(length)
    t = np.arange(n) / SR
    boom = sine(32.0 + 45.0 * np.exp(-t / 0.15)) * np.exp(-t / 0.6) * envelope(n, 0.001, 0.2)
    rumble = lowpass(noise(n, 700 + seed), 400.0, 2) * np.exp(-t / 0.5) * 0.5
    return np.stack([boom + rumble, boom + rumble]) * 0.8 + cymbal(seed, length) * 0.6


@lru_cache(maxsize=None)
def riser(length, seed=0):
    """Noise band sweeping up to 9 kHz while it swells; ends at full level."""
    n = samples(length)
    shape = (np.arange(n) / n) ** 2
    centre = 250.0 * (9000.0 / 250.0) ** shape
    sides = [svf(noise(n, 800 + seed * 2 + ch), centre, 0.6, "band") for ch in range(2)]
    lift = saw(110.0 * 2.0 ** (3.0 * shape)) * 0.08
    return (np.stack(sides) + lift) * (0.05 + shape) * envelope(n, 0.05, 0.01)


@lru_cache(maxsize=None)
def reverseCymbal(length=1.5, seed=0):
    return cymbal(seed + 50, max(length, 2.0))[:, :samples(length)][:, ::-1] * 0.7


def subNotes(notes, length, harmonic=0.12):
    """Pure sub-bass line: notes are (start, duration, midi, level) in seconds."""
    out = np.zeros(samples(length))
    for start, dur, midi, level in notes:
        n = samples(dur)
        f = constant(midiToHz(midi), n)
        voice = (sine(f) + harmonic * sine(2.0 * f)) * envelope(n, 0.004, min(0.05, dur * 0.4)) * level
        i = samples(start)
        out[i:i + n] += voice[:max(0, len(out) - i)]
    return out


def monoSynth(notes, length, wave="saw", cutoff=800.0, envAmount=2.0, envDecay=0.15,
              resonance=0.5, glide=0.05, drive=1.5, unison=1, detune=0.0, vibrato=0.0, release=0.03):
    """One-voice subtractive synth (acid line, bass, lead). notes are
    (start, duration, midi, accent, slide); a slide glides into the next note
    without retriggering. cutoff is Hz or a function of time in seconds.
    unison > 1 stacks detuned oscillators with a different spread per side."""
    n = samples(length)
    t = np.arange(n) / SR
    pitch = np.full(n, float(min(notes)[2]) if notes else 60.0)
    gate = np.zeros(n)
    fenv = np.zeros(n)
    accents = np.zeros(n)
    onset = np.zeros(n)
    ordered = sorted(notes)
    starts = [samples(note[0]) for note in ordered] + [None]
    tied = False
    for k, (start, dur, midi, accent, slide) in enumerate(ordered):
        i, j = starts[k], min(n, samples(start + dur))
        if i >= n:
            continue
        # A slide only ties when the next note starts where this one ends.
        slide = slide and starts[k + 1] is not None and abs(starts[k + 1] - j) <= 2
        if slide:
            j = min(n, starts[k + 1])
        if tied:
            ramp = np.linspace(pitch[i - 1], midi, min(samples(glide), j - i) + 1)[1:]
            pitch[i:] = midi
            pitch[i:i + len(ramp)] = ramp
        else:
            pitch[i:] = midi
            fenv[i:] = np.exp(-(t[i:] - t[i]) / envDecay)
            accents[i:] = accent
            onset[i:] = t[i]
        attack = 0.0 if tied else 0.003
        gate[i:j] = np.maximum(gate[i:j], envelope(j - i, attack, 0.0 if slide else release))
        tied = slide
    base = cutoff(t) if callable(cutoff) else constant(cutoff, n)
    cut = base * (1.0 + envAmount * (1.0 + accents) * fenv)
    wobble = vibrato * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - onset - 0.15) / 0.3, 0, 1)
    osc = saw if wave == "saw" else square
    spreads = np.linspace(-detune, detune, unison) if unison > 1 else np.zeros(1)
    sides = []
    for side in range(2 if unison > 1 else 1):
        voices = [osc(midiToHz(pitch + wobble + d * (1.0 - 0.15 * side)), 0.31 * k + 0.5 * side)
                  for k, d in enumerate(spreads)]
        raw = sum(voices) / np.sqrt(len(voices))
        sides.append(svf(raw, cut, resonance, drive=drive) * gate * (1.0 + 0.35 * accents))
    return np.stack(sides * (2 // len(sides)))


def supersaw(chords, length, cutoff, voices=5, detune=0.18, attack=0.35, release=0.9, seed=0):
    """Wide chord pad: every note is a cluster of detuned saws spread across the
    stereo field. chords are (start, duration, [midi...]); cutoff as in monoSynth."""
    n = samples(length)
    out = np.zeros((2, n))
    rng = np.random.default_rng(seed)
    for start, dur, chord in chords:
        i = samples(start)
        m = min(samples(dur + release), n - i)
        if m <= 0:
            continue
        env = envelope(m, attack, release, hold=dur)
        for midi in chord:
            for v, d in enumerate(np.linspace(-detune, detune, voices)):
                wave = saw(constant(midiToHz(midi + d), m), rng.random()) * env
                out[:, i:i + m] += pan(wave, (v / (voices - 1) * 2 - 1)) / (voices * len(chord) ** 0.5)
    t = np.arange(n) / SR
    cut = cutoff(t) if callable(cutoff) else constant(cutoff, n)
    return np.stack([svf(ch, cut, 0.25) for ch in out])


def pluck(midi, length=0.3, brightness=1.0, body=0.25):
    """Plucked synth note: a saw spectrum whose upper harmonics die first."""
    f = float(midiToHz(midi))
    count = max(1, int(16000.0 / f))
    ks = np.arange(1, min(count, 40) + 1)
    return partials(f, length, ks, 1.0 / ks, body / (1.0 + 0.5 * (ks - 1) / brightness)) * envelope(samples(length), 0.002, 0.03)


def epiano(midi, length=2.5):
    """Soft electric-piano tone for the quiet part."""
    f = float(midiToHz(midi))
    tone = partials(f, length, (1.0, 2.0, 3.0, 4.0, 7.1), (1.0, 0.35, 0.12, 0.06, 0.05),
                    (length, length * 0.5, 0.6, 0.4, 0.08), attack=0.004)
    return tone * envelope(samples(length), 0.004, 0.3)


def bell(midi, length=1.6):
    """Glassy inharmonic ping for sparkles."""
    f = float(midiToHz(midi))
    return partials(f, length, (1.0, 2.76, 5.40, 8.93), (1.0, 0.45, 0.2, 0.1), (length, 0.6, 0.3, 0.15)) * \
        envelope(samples(length), 0.001, 0.05)


def stab(chord, length=0.5, brightness=1.5):
    """Chord hit: two slightly detuned plucks per note, one per side."""
    sides = [sum(pluck(m + d, length, brightness, body=0.6) for m in chord) for d in (-0.08, 0.08)]
    return np.stack(sides) / np.sqrt(len(chord))
