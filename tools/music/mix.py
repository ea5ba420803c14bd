# SPDX-License-Identifier: MIT
"""Mixing desk: buses that sounds are dropped onto at absolute times, the
shared reverb and echo, and the kick-driven ducking of the tonal buses."""
import numpy as np

from dsp import SR, samples, pan, convolve, reverbResponse, pingPong, highpass

BEAT = 60.0 / 162.0


class cMix:
    """Stereo buses: drums and fx stay put, bass and music duck under the kick."""

    def __init__(self, length):
        self.length = length
        n = samples(length)
        self.buses = {name: np.zeros((2, n)) for name in ("drums", "bass", "music", "fx", "reverb", "delay")}
        self.kicks = []

    def add(self, bus, time, sound, gain=1.0, position=0.0, reverb=0.0, delay=0.0, endsAt=False):
        """Drops a mono (panned to `position`) or stereo sound at `time`
        seconds; with endsAt the sound's last sample lands on `time` instead."""
        stereo = sound if sound.ndim == 2 else pan(sound, position)
        start = samples(time) - (stereo.shape[1] if endsAt else 0)
        if start < 0:
            stereo, start = stereo[:, -start:], 0
        n = min(stereo.shape[1], self.buses[bus].shape[1] - start)
        if n <= 0:
            return
        part = stereo[:, :n] * gain
        self.buses[bus][:, start:start + n] += part
        if reverb:
            self.buses["reverb"][:, start:start + n] += part * reverb
        if delay:
            self.buses["delay"][:, start:start + n] += part * delay

    def duck(self, time, depth):
        self.kicks.append((time, depth))

    def _duckGain(self):
        n = self.buses["music"].shape[1]
        gain = np.ones(n)
        shape = 1.0 - np.exp(-np.arange(samples(BEAT)) / (0.11 * SR))
        attack = np.linspace(1.0, 0.0, samples(0.004))
        for time, depth in self.kicks:
            i = samples(time)
            seg = 1.0 - depth * (1.0 - shape[:max(0, min(len(shape), n - i))])
            gain[i:i + len(seg)] = np.minimum(gain[i:i + len(seg)], seg)
            j = max(0, i - len(attack))
            pre = 1.0 - depth * (1.0 - attack[len(attack) - (i - j):])
            gain[j:i] = np.minimum(gain[j:i], pre)
        return gain

    def render(self):
        """Sums the buses with the shared reverb hall and a dotted-eighth echo."""
        duck = self._duckGain()
        b = self.buses
        hall = convolve(b["reverb"], reverbResponse(2.6, 9001))
        echo = pingPong(b["delay"], BEAT * 0.75, 0.45) * 0.8
        halfDuck = 1.0 - 0.5 * (1.0 - duck)
        master = 0.85 * b["drums"] + b["fx"] + (b["bass"] + 1.6 * b["music"]) * duck + (hall + echo) * halfDuck
        return highpass(master, 24.0, 2)
