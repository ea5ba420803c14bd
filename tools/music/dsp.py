# SPDX-License-Identifier: MIT
"""Signal primitives for the soundtrack generator: oscillators, envelopes,
filters, space effects and the master limiter. Everything is float64 at SR."""
import numpy as np

SR = 44100


def samples(seconds):
    return int(round(seconds * SR))


def midiToHz(note):
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=float) - 69.0) / 12.0)


def constant(value, n):
    return np.full(n, float(value))


def _polyBlep(phase, dt):
    """Band-limited step residual; removes the aliasing of the naive edges."""
    out = np.zeros_like(phase)
    lo = phase < dt
    x = phase[lo] / dt[lo]
    out[lo] = x + x - x * x - 1.0
    hi = phase > 1.0 - dt
    x = (phase[hi] - 1.0) / dt[hi]
    out[hi] = x * x + x + x + 1.0
    return out


def _phase(freq, phase0):
    dt = freq / SR
    return (phase0 + np.cumsum(dt) - dt) % 1.0, dt


def saw(freq, phase0=0.0):
    phase, dt = _phase(freq, phase0)
    return 2.0 * phase - 1.0 - _polyBlep(phase, dt)


def square(freq, phase0=0.0, width=0.5):
    return 0.5 * (saw(freq, phase0) - saw(freq, phase0 + width))


def sine(freq, phase0=0.0):
    phase, _ = _phase(freq, phase0)
    return np.sin(2.0 * np.pi * phase)


def noise(n, seed):
    return np.random.default_rng(seed).standard_normal(n)


def envelope(n, attack, release, hold=None):
    """Attack/hold/release gate in seconds; release follows the hold (or the
    end of the buffer)."""
    t = np.arange(n) / SR
    hold = n / SR - release if hold is None else hold
    up = np.clip(t / attack, 0.0, 1.0) if attack > 0 else np.ones(n)
    down = np.clip(1.0 - (t - hold) / max(release, 1e-4), 0.0, 1.0)
    return np.minimum(up, np.where(t < hold, 1.0, down))


def partials(freq, length, ratios, amps, decays, attack=0.002):
    """Additive voice: sum of sine partials, each with its own decay time.
    Partials above 16 kHz are dropped, so nothing aliases."""
    n = samples(length)
    t = np.arange(n) / SR
    out = np.zeros(n)
    phase = 2 * np.pi * freq * t
    for r, a, d in zip(ratios, amps, decays):
        if freq * r < 16000.0:
            out += a * np.sin(phase * r) * np.exp(-6.9 * t / d)
    return out * np.clip(t / attack, 0.0, 1.0)


def svf(x, cutoff, resonance, mode="low", drive=0.0):
    """Zero-delay state-variable filter with per-sample cutoff (Hz, array or
    number); resonance 0..0.98; mode "low" or "band"; drive > 0
    saturates the input like an analogue stage."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    g = np.tan(np.pi * np.clip(cutoff, 20.0, 0.45 * SR) / SR)
    k = 2.0 - 2.0 * resonance
    a1 = 1.0 / (1.0 + g * (g + k))
    a2 = g * a1
    a3 = g * a2
    if drive > 0.0:
        x = np.tanh(x * drive) / np.tanh(drive)
    low = [0.0] * len(x)
    band = [0.0] * len(x)
    ic1 = ic2 = 0.0
    for i, (v0, b1, b2, b3) in enumerate(zip(x.tolist(), a1.tolist(), a2.tolist(), a3.tolist())):
        v3 = v0 - ic2
        v1 = b1 * ic1 + b2 * v3
        v2 = ic2 + b2 * ic1 + b3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        low[i] = v2
        band[i] = v1
    return np.array(low) if mode == "low" else np.array(band) * k


def _fftSize(n):
    return 1 << int(np.ceil(np.log2(max(n, 2))))


def shelfGain(freqs, corner, slope):
    """Smooth magnitude curve: 1 far below `corner`, growing as (f/corner)**slope above."""
    return np.sqrt(1.0 + (freqs / corner) ** (2 * abs(slope))) ** np.sign(slope)


def eq(x, gainOf):
    """Zero-phase static filter along the last axis; gainOf maps Hz to magnitude."""
    n = x.shape[-1]
    size = _fftSize(n + SR // 2)
    spectrum = np.fft.rfft(x, size)
    spectrum *= gainOf(np.fft.rfftfreq(size, 1.0 / SR))
    return np.fft.irfft(spectrum, size)[..., :n]


def lowpass(x, fc, order=2):
    return eq(x, lambda f: 1.0 / shelfGain(f, fc, order))


def highpass(x, fc, order=2):
    return eq(x, lambda f: 1.0 / shelfGain(fc, np.maximum(f, 1e-3), order))


def bandpass(x, lo, hi, order=2):
    return eq(x, lambda f: 1.0 / (shelfGain(f, hi, order) * shelfGain(lo, np.maximum(f, 1e-3), order)))


def pan(mono, position):
    """Constant-power pan, position -1 (left) .. 1 (right)."""
    angle = (position + 1.0) * np.pi / 4.0
    return np.stack([mono * np.cos(angle), mono * np.sin(angle)]) * np.sqrt(2.0)


def convolve(x, ir):
    """Full-length convolution of a stereo signal with a stereo response."""
    n = x.shape[-1] + ir.shape[-1]
    size = _fftSize(n)
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:, :x.shape[-1]]


def reverbResponse(seconds, seed, predelay=0.02, darkening=3000.0):
    """Stereo hall impulse: decorrelated noise with an exponential tail that
    loses its highs as it decays, plus a few early reflections."""
    n = samples(seconds)
    t = np.arange(n) / SR
    tail = noise(2 * n, seed).reshape(2, n) * np.exp(-6.9 * t / seconds)
    darker = darkening * np.exp(-1.8 * t / seconds) + 400.0
    tail = np.stack([svf(ch, darker, 0.0) for ch in tail])
    tail[:, :samples(predelay)] = 0.0
    rng = np.random.default_rng(seed + 1)
    for ch in range(2):
        for d, a in zip(rng.uniform(0.007, predelay + 0.03, 8), rng.uniform(0.2, 0.5, 8)):
            tail[ch, samples(d)] += a * rng.choice([-1.0, 1.0])
    return highpass(tail, 180.0) / np.sqrt(np.sum(tail ** 2) / 2.0)


def pingPong(send, delaySeconds, feedback, repeats=8, damping=4500.0):
    """Stereo echo with alternating sides; each repeat is a little darker.
    Built as one frequency-domain response, so there is no per-sample loop."""
    mono = send.sum(axis=0) * 0.5
    n = mono.shape[-1]
    size = _fftSize(n + samples(delaySeconds * (repeats + 1)))
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    spectrum = np.fft.rfft(mono, size)
    lowpassed = 1.0 / shelfGain(freqs, damping, 1)
    sides = [np.zeros_like(spectrum), np.zeros_like(spectrum)]
    for k in range(1, repeats + 1):
        tap = feedback ** (k - 1) * lowpassed ** k * np.exp(-2j * np.pi * freqs * delaySeconds * k)
        sides[(k + 1) % 2] += tap
    return np.stack([np.fft.irfft(spectrum * s, size)[:n] for s in sides])


def oversampledPeak(x, factor=4):
    """Estimated true peak: the largest magnitude after band-limited upsampling."""
    peak = 0.0
    block = 1 << 19
    for start in range(0, x.shape[-1], block - 128):
        seg = np.zeros(x.shape[:-1] + (block,))
        part = x[..., start:start + block]
        seg[..., :part.shape[-1]] = part
        up = np.fft.irfft(np.fft.rfft(seg), block * factor) * factor
        peak = max(peak, float(np.max(np.abs(up[..., 64 * factor:-64 * factor]))))
    return max(peak, float(np.max(np.abs(x))))


def _runningMin(x, width):
    """Minimum over the window [i, i + width) for each i, in linear time."""
    n = len(x)
    blocks = -(-(n + width) // width)
    padded = np.full(blocks * width, np.inf)
    padded[:n] = x
    rows = padded.reshape(blocks, width)
    prefix = np.minimum.accumulate(rows, axis=1).ravel()
    suffix = np.minimum.accumulate(rows[:, ::-1], axis=1)[:, ::-1].ravel()
    return np.minimum(suffix[:n], prefix[width - 1:width - 1 + n])


def _movingAverage(x, width):
    total = np.concatenate([[0.0], np.cumsum(x)])
    return (total[width:] - total[:-width]) / width


def limit(x, ceiling, lookahead=0.004, release=0.08):
    """Look-ahead brick-wall limiter: the gain needed at each peak is spread
    over the window before and after it, so it never overshoots and never
    clicks; recovery after a peak takes about `release` seconds."""
    need = np.minimum(1.0, ceiling / np.maximum(np.max(np.abs(x), axis=0), 1e-12))
    hold = samples(lookahead)
    floor = _runningMin(np.concatenate([np.ones(hold), need, np.ones(hold)]), 2 * hold + 1)[:len(need)]
    smooth = _movingAverage(np.concatenate([np.ones(hold // 2), floor, np.ones(hold - hold // 2)]), hold + 1)
    rel = samples(release)
    relaxed = _movingAverage(np.concatenate([np.ones(rel - 1), smooth]), rel)
    return x * np.minimum(smooth, relaxed)
