# SPDX-License-Identifier: MIT
"""The composition: F minor, 162 BPM. Each section is built on its own beat
grid that starts exactly at its cut, so every cut is a downbeat; the leftover
part-bar before the next cut is a fill, a roll or a riser."""
import numpy as np

import instruments as ins
from dsp import SR, samples
from mix import BEAT

# Cut times in seconds; each opens a new section.
CUTS = (0.0, 10.85, 25.0, 35.55, 47.4, 71.11, 82.1, 94.08, 118.05, 142.02, 162.0)
STROBE = ((90.45, 1.0), (90.79, 1.0), (91.17, 1.0), (91.33, 1.0), (91.51, 1.0), (91.69, 1.0), (91.88, 1.0),
          (92.247, 0.5), (92.614, 0.2), (92.99, 1.0), (93.36, 0.5), (93.73, 0.2))

# Mid-range voicings (MIDI) and bass roots in the second octave.
CHORDS = {"Fm": (56, 60, 65), "Db": (56, 61, 65), "Ab": (56, 60, 63), "Eb": (55, 58, 63),
          "C": (55, 60, 64), "Gb": (54, 58, 61)}
ROOTS = {"Fm": 41, "Db": 37, "Ab": 44, "Eb": 39, "C": 36, "Gb": 42}

MAIN = ("Fm", "Db", "Ab", "Eb")
THEME = ("Fm", "Db", "Ab", "Eb", "Fm", "Db", "Eb", "C")

# Melodies: note:length in sixteenths, one bar per group.
RIFF = ("C6:3 Ab5:3 F5:2 C6:3 Bb5:3 Ab5:2", "Ab5:3 F5:3 Db5:2 Ab5:3 Bb5:3 C6:2",
        "Eb6:3 C6:3 Ab5:2 Eb6:3 Db6:3 C6:2", "Bb5:3 G5:3 Eb5:2 G5:3 Ab5:3 Bb5:2")
SONG = ("C5:8 Eb5:4 F5:4", "Ab5:12 G5:2 F5:2", "Eb5:8 C5:4 Eb5:4", "G5:8 F5:4 Eb5:4",
        "C6:8 Bb5:4 Ab5:4", "Db6:8 C6:4 Ab5:4", "Bb5:12 G5:4", "E5:4 G5:4 C6:4 Bb5:4")
COUNTER = ("F5:6 Ab5:6 C6:4", "Bb5:6 G5:6 Eb5:4", "C6:8 Ab5:8", "F5:4 G5:4 Ab5:4 Bb5:4",
           "C6:6 Db6:6 C6:4", "Bb5:6 G5:6 Bb5:4", "C6:4 Bb5:4 G5:4 E5:4", "F5:16")
ACID = ("0A 0 12S 0 3 0A 15S 12 0 7A 0 10S 12 0A 3 5S", "0A 0 12 0S 3 3A 0 12S 15 0 7A 0 10 12S 8 7")
ACID2 = ("0A 12 0 12S 15 0 3A 0 0A 10S 12 0 7 0A 5 7S", "0A 0 3 0S 12 0A 10 12S 0 0 15A 12 10S 8 7A 3")

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midiOf(name):
    pitch = NAMES[name[0]] + name[1:-1].count("#") - name[1:-1].count("b")
    return 12 * (int(name[-1]) + 1) + pitch


def melody(bars, firstBeat=0.0, stretch=1.0, transpose=0):
    """Bars of "note:sixteenths" into (start, duration, midi) in beats."""
    notes, beat = [], firstBeat
    for bar in bars:
        for token in bar.split():
            name, length = token.split(":")
            dur = int(length) / 4.0 * stretch
            notes.append((beat, dur, midiOf(name) + transpose))
            beat += dur
    return notes


class cSection:
    """One section: a beat grid anchored at `start`, rendered onto the mix."""

    def __init__(self, mix, start, end):
        self.mix, self.start, self.end = mix, start, end
        self.beats = (end - start) / BEAT
        self.length = end - start

    def at(self, beat):
        return self.start + beat * BEAT

    def rel(self, beat):
        return beat * BEAT

    def hits(self, bus, sound, beats, gain, **send):
        for b in beats:
            if b < self.beats:
                self.mix.add(bus, self.at(b), sound, gain, **send)

    def pattern(self, bars, text, sound, gain, bus="drums", every=None, **send):
        """Drum pattern of 16 steps per bar: X loud, x normal, g ghost, . rest."""
        levels = {"X": 1.0, "x": 0.7, "g": 0.3}
        for bar in bars:
            for step, ch in enumerate(text):
                if ch in levels:
                    beat = bar * 4 + step / 4.0
                    if beat < self.beats:
                        self.mix.add(bus, self.at(beat), sound if every is None else every(step),
                                     gain * levels[ch], **send)

    def kicks(self, beats, gain=0.75, tune=52.0, length=0.32, duck=0.6):
        for b in beats:
            if b < self.beats:
                self.mix.add("drums", self.at(b), ins.kick(tune, length), gain)
                self.mix.duck(self.at(b), duck)

    def roll(self, first, last, gain=0.5, seed=3):
        """Snare roll accelerating from eighths to thirty-seconds and swelling."""
        beat = first
        # Stop short of the downbeat so the roll never flams with it.
        while beat < min(last, self.beats) - 0.12:
            x = (beat - first) / max(last - first, 1e-6)
            self.mix.add("drums", self.at(beat), ins.snare(seed), gain * (0.3 + 0.7 * x), reverb=0.15)
            beat += 0.5 if x < 0.4 else 0.25 if x < 0.8 else 0.125

    def opener(self, gain=0.6, seed=0):
        self.mix.add("fx", self.start, ins.impact(seed), gain, reverb=0.2)

    def buildUp(self, seconds, gain=0.3, seed=0):
        """Riser and reversed cymbal that peak exactly on the next cut."""
        self.mix.add("fx", self.end, ins.riser(round(seconds, 3), seed), gain, endsAt=True, reverb=0.2)
        self.mix.add("fx", self.end, ins.reverseCymbal(1.6, seed), gain * 0.8, endsAt=True)

    def progression(self, names, firstBar=0, barsEach=1, bars=None):
        """(start, duration, chord name) in beats over whole bars, cut at the section end."""
        out = []
        total = bars if bars is not None else int(np.ceil(self.beats / 4.0)) - firstBar
        for k in range(int(np.ceil(total / barsEach))):
            b0 = (firstBar + k * barsEach) * 4
            out.append((b0, min(barsEach * 4, self.beats - b0), names[k % len(names)]))
        return [c for c in out if c[1] > 0]

    def pad(self, chords, cutoff, gain=0.25, voices=5, attack=0.35, release=0.9, seed=0, reverb=0.3):
        spans = [(self.rel(b), self.rel(d), list(CHORDS[c]) + [ROOTS[c] + 12])
                 for b, d, c in chords]
        sound = ins.supersaw(spans, self.length + release, cutoff, voices, attack=attack, release=release, seed=seed)
        self.mix.add("music", self.start, sound, gain, reverb=reverb)

    def synthLine(self, notes, bus, gain, reverb=0.0, delay=0.0, **voice):
        """notes in beats: (start, duration, midi[, accent, slide])."""
        spans = [(self.rel(n[0]), self.rel(n[1]), n[2], n[3] if len(n) > 3 else 0.0, n[4] if len(n) > 4 else False)
                 for n in notes if n[0] < self.beats]
        if spans:
            sound = ins.monoSynth(spans, self.length + 0.5, **voice)
            self.mix.add(bus, self.start, sound, gain, reverb=reverb, delay=delay)

    def acid(self, bars, patterns, cutoff, gain=0.3, root=41, resonance=0.86, envAmount=2.5):
        notes = []
        for bar in bars:
            for step, token in enumerate(patterns[bar % len(patterns)].split()):
                beat = bar * 4 + step / 4.0
                if token != "-" and beat < self.beats:
                    value = int(token.rstrip("AS"))
                    slide = "S" in token
                    notes.append((beat, 0.25 if slide else 0.16, root + value, 1.0 if "A" in token else 0.0, slide))
        self.synthLine(notes, "bass", gain, reverb=0.05, delay=0.08, wave="saw", cutoff=cutoff,
                       resonance=resonance, envAmount=envAmount, envDecay=0.09, drive=2.5, glide=0.06)

    def rollingBass(self, chords, gain=0.32):
        """Three sixteenths after every kick, an octave jump at the end of each half bar."""
        notes = []
        for b, d, c in chords:
            for k in range(int(np.ceil(d * 4))):
                beat = b + k / 4.0
                if k % 4 and beat < b + d:
                    up = 12 if k % 8 == 7 else 0
                    notes.append((beat, 0.2, ROOTS[c] + up, 1.0 if k % 4 == 1 else 0.0, False))
        self.synthLine(notes, "bass", gain, wave="saw", cutoff=380.0, resonance=0.35,
                       envAmount=3.0, envDecay=0.07, drive=1.8)

    def sub(self, notes, gain=0.5):
        """notes in beats: (start, duration, midi, level)."""
        spans = [(self.rel(b), self.rel(d), m, lv) for b, d, m, lv in notes if b < self.beats]
        self.mix.add("bass", self.start, ins.subNotes(spans, self.length + 0.2), gain)

    def arp(self, chords, gain=0.14, brightness=1.0, rate=0.25, span=2, fade=None, seed=0):
        """Up-down arpeggio over the chord tones, one pluck per step."""
        for b, d, c in chords:
            tones = [m + 12 * o for o in range(span) for m in CHORDS[c]]
            order = tones + tones[-2:0:-1]
            for k in range(int(round(d / rate))):
                beat = b + k * rate
                if beat >= self.beats:
                    break
                level = gain * (fade(beat) if fade else 1.0) * (1.0 if k % 4 == 0 else 0.75)
                self.mix.add("music", self.at(beat), ins.pluck(order[k % len(order)] + 12, 0.35, brightness),
                             level, position=0.6 * np.sin(k * 0.9 + seed), reverb=0.25, delay=0.22)

    def lead(self, notes, gain=0.2, **voice):
        settings = dict(wave="saw", unison=5, detune=0.16, cutoff=2600.0, envAmount=1.2, envDecay=0.3,
                        resonance=0.3, glide=0.04, drive=1.2, vibrato=0.18, release=0.08)
        settings.update(voice)
        self.synthLine([(b, d, m) for b, d, m in notes], "music", gain, reverb=0.22, delay=0.16, **settings)

    def riffLead(self, firstBeat, gain, cutoff):
        """The arpeggiated riff on a plucky unison lead, eight bars."""
        self.lead(melody(RIFF * 2, firstBeat=firstBeat), gain=gain, envDecay=0.12, envAmount=2.5,
                  cutoff=cutoff, vibrato=0.0, unison=3)

    def sparkles(self, firstBeat, lastBeat, density, gain=0.08, seed=0):
        rng = np.random.default_rng(seed)
        scale = (65, 68, 72, 75, 77, 80, 84)
        beat = firstBeat
        while beat < min(lastBeat, self.beats):
            if rng.random() < density:
                self.mix.add("music", self.at(beat), ins.bell(int(rng.choice(scale)) + 12, 1.4),
                             gain * rng.uniform(0.5, 1.0), position=rng.uniform(-0.8, 0.8), reverb=0.45, delay=0.35)
            beat += 0.5


def fourFloor(sec, bars):
    return [bar * 4 + k for bar in bars for k in range(4)]


def fullDrums(sec, bars, hats="xgXgxgXgxgXgxgXX", rideBars=(), rideGain=0.16):
    sec.pattern(bars, "....X.......X...", ins.clap(0), 0.42, reverb=0.12)
    sec.pattern(bars, hats, None, 0.2, every=lambda s: ins.hat(False, s % 4), position=0.2)
    sec.pattern(bars, "..x...x...x...x.", ins.hat(True, 1), 0.12, position=-0.25)
    sec.pattern(rideBars, "x...x...x...x...", ins.cymbal(2, 1.8, True), rideGain, position=0.35, reverb=0.1)


def crash(sec, beat, gain=0.35, seed=0):
    sec.mix.add("drums", sec.at(beat), ins.cymbal(seed), gain, reverb=0.15)


def intro(mix):
    sec = cSection(mix, CUTS[0], CUTS[1])
    chords = [(0, 8, "Fm"), (8, 8, "Db"), (16, 8, "Eb"), (24, sec.beats - 24, "C")]
    sec.pad(chords, lambda t: 250.0 * (3000.0 / 250.0) ** (t / sec.length), gain=0.32, attack=2.5, release=1.2, seed=1)
    drone = ins.subNotes([(0.0, sec.length, 41, 1.0)], sec.length) * np.clip(np.arange(samples(sec.length)) / (6.0 * SR), 0, 1)
    mix.add("bass", 0.0, drone, 0.22)
    sec.sparkles(4, 24, 0.4, gain=0.1, seed=5)
    sec.arp(sec.progression(("Eb", "C"), firstBar=4, barsEach=2), gain=0.12, brightness=0.4,
            fade=lambda b: min(1.0, (b - 15.0) / 10.0))
    sec.kicks([16, 20, 22, 24, 25, 26, 27, 28], gain=0.55, duck=0.3)
    sec.roll(24, sec.beats, gain=0.35)
    sec.buildUp(6.0, gain=0.3, seed=1)


def tunnelBuild(mix):
    sec = cSection(mix, CUTS[1], CUTS[2])
    sec.opener(0.6, seed=1)
    sec.kicks(range(36), duck=0.45)
    sec.pattern(range(2, 4), "..x...x...x...x.", None, 0.2, every=lambda s: ins.hat(False, 1))
    fullDrums(sec, range(4, 8))
    crash(sec, 16)
    sec.acid(range(10), ACID, lambda t: 220.0 * (1600.0 / 220.0) ** (t / sec.length), gain=0.26, envAmount=2.0)
    sec.pad(sec.progression(("Fm", "Db", "Eb", "Fm", "Eb"), barsEach=2), 900.0, gain=0.16, attack=1.0, seed=2)
    sec.arp(sec.progression(("Eb", "Fm", "Eb"), firstBar=4, barsEach=2), gain=0.1, brightness=0.6,
            fade=lambda b: min(1.0, (b - 15.0) / 20.0), seed=5)
    sec.roll(32, sec.beats, gain=0.45, seed=4)
    sec.buildUp(4.5, gain=0.32, seed=2)


def tunnelFlare(mix):
    sec = cSection(mix, CUTS[2], CUTS[3])
    sec.opener(0.7, seed=2)
    mix.add("music", sec.start, ins.stab((77, 80, 84, 89), 2.5, 2.0), 0.12, reverb=0.6, delay=0.3)
    bars = range(6)
    sec.kicks(fourFloor(sec, bars), duck=0.5)
    fullDrums(sec, bars, rideBars=bars, rideGain=0.2)
    crash(sec, 16, seed=1)
    lfo = lambda t: 1300.0 + 900.0 * np.sin(2 * np.pi * t / (8 * BEAT * 4)) ** 2
    sec.acid(range(7), ACID, lfo, gain=0.25, envAmount=2.2)
    chords = sec.progression(("Fm", "Db", "Ab", "Eb", "Fm", "Db", "Eb"))
    sec.pad(chords, 1800.0, gain=0.18, seed=3)
    sec.arp(chords, gain=0.1, brightness=1.2, seed=1)
    sec.roll(24, 28, gain=0.5, seed=5)
    sec.buildUp(5.0, gain=0.35, seed=3)
    # A short silence before the drop.
    gap = samples(sec.at(28))
    for name in ("bass", "music"):
        mix.buses[name][:, gap:samples(sec.end)] *= np.linspace(1.0, 0.0, samples(sec.end) - gap) ** 3


def cubes(mix):
    """The bass section: kick and sub both sit on F1 (43.7 Hz)."""
    sec = cSection(mix, CUTS[3], CUTS[4])
    sec.opener(0.75, seed=3)
    bars = range(8)
    sec.kicks(fourFloor(sec, bars), gain=1.0, tune=43.5, length=0.5, duck=0.7)
    fullDrums(sec, bars)
    crash(sec, 16, seed=2)
    roots = (29, 29, 25, 27, 29, 25, 32, 27)
    subs = [(bar * 4 + s / 4.0, 0.5 if s % 4 == 2 else 0.22, roots[bar], 1.0 if s % 4 == 2 else 0.6)
            for bar in bars for s in (2, 6, 10, 14, 15)]
    sec.sub(subs, gain=0.62)
    sec.synthLine([(b, d, m + 12, 0.0, False) for b, d, m, _ in subs], "bass", 0.1, wave="saw",
                  cutoff=500.0, resonance=0.3, envAmount=2.0, envDecay=0.08)
    names = ("Fm", "Fm", "Db", "Eb") + MAIN
    for bar in bars:
        for step in (3, 6, 10) if bar % 2 == 0 else (3, 6):
            mix.add("music", sec.at(bar * 4 + step / 4.0), ins.stab(CHORDS[names[bar]], 0.3, 1.2), 0.24,
                    reverb=0.2, delay=0.2)
    sec.pad(sec.progression(names), 1200.0, gain=0.1, seed=4)
    riff = melody(RIFF * 2)
    for b, d, m in riff:
        if b >= 16:
            mix.add("music", sec.at(b), ins.pluck(m, 0.3, 0.8), 0.14, position=0.3, reverb=0.3, delay=0.3)
    sec.roll(30, 32, gain=0.45, seed=6)


def groove(sec, bars, rideBars, openerGain, seed):
    """Full four-on-the-floor section: opener, drums, ride, a crash at bar 8."""
    sec.opener(openerGain, seed=seed)
    sec.kicks(fourFloor(sec, bars))
    fullDrums(sec, bars, rideBars=rideBars)
    crash(sec, 32, seed=seed)


def mainTheme(mix):
    sec = cSection(mix, CUTS[4], CUTS[5])
    groove(sec, range(16), range(8, 16), 0.65, 4)
    first = sec.progression(MAIN, bars=8)
    second = sec.progression(THEME, firstBar=8, bars=8)
    sec.rollingBass(first + second)
    sec.pad(first + second, 2400.0, gain=0.2, seed=5)
    sec.riffLead(0, gain=0.2, cutoff=1500.0)
    sec.lead(melody(SONG, firstBeat=32), gain=0.22)
    sec.arp(second, gain=0.09, brightness=0.9, seed=2)
    sec.roll(31, 32, gain=0.35, seed=7)
    sec.roll(62, 64, gain=0.45, seed=8)


def meshVariation(mix):
    sec = cSection(mix, CUTS[5], CUTS[6])
    sec.opener(0.6, seed=5)
    bars = range(7)
    sec.kicks([bar * 4 + s for bar in bars for s in (0, 2.5)], tune=50.0)
    sec.pattern(bars, "....X..g....X.g.", ins.snare(1), 0.5, reverb=0.15)
    sec.pattern(bars, "x.x.x.x.x.x.x.xx", None, 0.18, every=lambda s: ins.hat(False, s % 4))
    sec.pattern(bars, "x...x...x...x...", ins.cymbal(2, 1.8, True), 0.15, reverb=0.1)
    chords = sec.progression(("Db", "Eb", "Fm", "Fm", "Db", "Eb", "C"))
    sec.pad(chords, 2000.0, gain=0.2, seed=6)
    bass = [(b + s, d2, ROOTS[c], 0.0, False) for b, d, c in chords for s, d2 in ((0, 1.4), (1.5, 1.0), (2.5, 1.4))]
    sec.synthLine(bass, "bass", 0.3, wave="saw", unison=2, detune=0.12, cutoff=420.0, resonance=0.3,
                  envAmount=1.5, envDecay=0.2, drive=1.6)
    sec.lead(melody(COUNTER), gain=0.18, wave="square", unison=3, detune=0.1, cutoff=2200.0)
    sec.arp(chords, gain=0.07, rate=0.5, seed=3)
    for k, b in enumerate((28.0, 28.5, 29.0, 29.25)):
        sec.hits("drums", ins.tom((140.0, 120.0, 100.0, 85.0)[k]), [b], 0.5, position=0.4 - 0.25 * k)
    sec.roll(28, sec.beats, gain=0.3, seed=9)
    sec.buildUp(1.5, gain=0.25, seed=4)


def pyramid(mix):
    """Dark groove, then a break whose hits land on the strobe pulses."""
    sec = cSection(mix, CUTS[6], CUTS[7])
    sec.opener(0.6, seed=6)
    bars = range(5)
    sec.kicks(fourFloor(sec, bars), tune=50.0)
    sec.pattern(bars, "....X.......X...", ins.clap(1), 0.4, reverb=0.15)
    sec.pattern(bars, "xgxgxgxgxgxgxgxg", ins.shaker(1), 0.22)
    sec.pattern(bars, "...x......x...x.", None, 0.35, every=lambda s: ins.tom(95.0 if s < 8 else 80.0))
    names = ("Fm", "Gb", "Fm", "Db", "C")
    chords = sec.progression(names, bars=5)
    sec.pad(chords, lambda t: 700.0 + 500.0 * t / sec.length, gain=0.2, seed=7)
    ost = (0, 0, 12, 0, 1, 0, 13, 0, 0, 12, 0, 1, 0, 7, 0, 13)
    notes = [(bar * 4 + s / 4.0, 0.18, 41 + ost[s] + (ROOTS[names[bar]] - 41 if names[bar] == "C" else 0),
              1.0 if s % 4 == 0 else 0.0, False) for bar in bars for s in range(16)]
    sec.synthLine(notes, "bass", 0.27, wave="square", cutoff=lambda t: 350.0 + 250.0 * t / 8.0,
                  resonance=0.75, envAmount=2.5, envDecay=0.08, drive=2.0)
    mix.add("fx", STROBE[0][0], ins.riser(round(STROBE[0][0] - sec.at(20), 3), 6), 0.3, endsAt=True)
    mix.add("fx", STROBE[0][0], ins.reverseCymbal(0.9, 6), 0.3, endsAt=True)
    hitChords = ("Fm", "Fm", "Db", "Db", "Eb", "Eb", "C", "C", "C", "Db", "Db", "Db")
    for (time, level), name in zip(STROBE, hitChords):
        voicing = tuple(CHORDS[name]) + (CHORDS[name][0] + 12, ROOTS[name] + 24)
        mix.add("music", time, ins.stab(voicing, 0.45, 2.0), 0.32 * level, reverb=0.3)
        mix.add("drums", time, ins.snare(2), 0.55 * level, reverb=0.25)
        if level == 1.0:
            mix.add("drums", time, ins.kick(48.0, 0.35), 0.85)
            mix.add("bass", time, ins.subNotes([(0.0, 0.3, ROOTS[name] - 12, 1.0)], 0.35), 0.35)
    for time in (STROBE[0][0], STROBE[6][0], STROBE[9][0]):
        mix.add("drums", time, ins.cymbal(4), 0.3, reverb=0.2)
    sec.pad([(22.5, sec.beats - 22.5, "Db")], 900.0, gain=0.12, attack=0.8, seed=8)
    mix.add("fx", sec.end, ins.reverseCymbal(0.3, 7), 0.2, endsAt=True)


def breakdown(mix):
    sec = cSection(mix, CUTS[7], CUTS[8])
    mix.add("fx", sec.start, ins.impact(7), 0.25, reverb=0.4)
    chords = sec.progression(THEME, barsEach=2, bars=16)
    sec.pad(chords, lambda t: 1500.0 + 900.0 * np.sin(2 * np.pi * t / 11.0) ** 2, gain=0.24,
            voices=7, attack=1.2, release=1.8, seed=9, reverb=0.45)
    for b, d, m in melody(SONG, stretch=2.0):
        mix.add("music", sec.at(b), ins.epiano(m, min(3.5, d * BEAT + 1.0)), 0.2, position=0.1, reverb=0.45, delay=0.25)
    for b, d, c in chords:
        for k, beat in enumerate(np.arange(b, b + d, 1.0)):
            tone = (ROOTS[c] + 12, CHORDS[c][0], CHORDS[c][1], CHORDS[c][2])[k % 4]
            mix.add("music", sec.at(beat), ins.epiano(tone, 1.2), 0.08, position=-0.3, reverb=0.4)
    sec.sub([(b, d, ROOTS[c], 0.6) for b, d, c in chords], gain=0.3)
    sec.sparkles(0, 48, 0.3, gain=0.09, seed=11)
    sec.pattern(range(4, 16), "x.g.x.g.x.g.x.g.", ins.shaker(2), 0.16)
    sec.kicks([bar * 4 + s for bar in range(8, 12) for s in (0, 2.5)], gain=0.6, duck=0.3)
    sec.kicks(fourFloor(sec, range(12, 16)), gain=0.75, duck=0.4)
    sec.pattern(range(12, 15), "....x.......x...", ins.clap(2), 0.3, reverb=0.2)
    sec.arp(sec.progression(("Eb", "C"), firstBar=12, barsEach=2, bars=4), gain=0.11, brightness=0.5,
            fade=lambda b: (b - 47.0) / 17.0)
    sec.roll(60, 64, gain=0.45, seed=10)
    sec.buildUp(6.0, gain=0.3, seed=5)


def secondTunnel(mix):
    sec = cSection(mix, CUTS[8], CUTS[9])
    groove(sec, range(16), range(16), 0.7, 8)
    lfo = lambda t: 700.0 + 2200.0 * np.sin(2 * np.pi * t / (16 * BEAT * 4)) ** 2
    sec.acid(range(17), ACID2, lfo, gain=0.27, envAmount=2.6)
    chords = sec.progression(MAIN)
    sec.pad(chords, 2000.0, gain=0.17, seed=10)
    sec.sub([(b, d, ROOTS[c] - 12, 0.5) for b, d, c in chords], gain=0.2)
    sec.riffLead(32, gain=0.19, cutoff=1600.0)
    sec.roll(31, 32, gain=0.35, seed=11)
    sec.roll(60, 64, gain=0.45, seed=12)
    sec.buildUp(4.0, gain=0.3, seed=7)


def finale(mix):
    sec = cSection(mix, CUTS[9], CUTS[10])
    groove(sec, range(14), range(14), 0.75, 9)
    first = sec.progression(THEME, bars=8)
    second = sec.progression(MAIN, firstBar=8)
    sec.rollingBass(first + second)
    sec.pad(first + second, 2800.0, gain=0.2, voices=7, seed=11)
    sec.lead(melody(SONG), gain=0.2)
    sec.lead(melody(SONG, transpose=12), gain=0.08, unison=3)
    sec.riffLead(32, gain=0.2, cutoff=1700.0)
    sec.arp(first, gain=0.08, seed=4)
    sec.sparkles(32, 56, 0.35, gain=0.08, seed=13)


SECTIONS = (intro, tunnelBuild, tunnelFlare, cubes, mainTheme, meshVariation, pyramid, breakdown,
            secondTunnel, finale)


def compose(mix):
    for section in SECTIONS:
        section(mix)
