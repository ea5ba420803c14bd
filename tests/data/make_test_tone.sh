#!/usr/bin/env bash
# Writes tone440.mp3 beside this script: 1 s of a 440 Hz sine at half scale, mono, 44100 Hz.
# 440 whole periods, so a gapless loop joins without a phase jump; the music tests play it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
/usr/bin/python3 -c '
import math, struct, sys
rate, seconds, frequency, amplitude = 44100, 1, 440, 0.5
samples = (round(amplitude * 32767 * math.sin(2 * math.pi * frequency * n / rate)) for n in range(rate * seconds))
sys.stdout.buffer.write(b"".join(struct.pack("<h", s) for s in samples))
' | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 64 - "$here/tone440.mp3"
