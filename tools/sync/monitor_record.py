#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Records a PulseAudio monitor source and stamps the sound as it arrives.

A null sink hands each block to its monitor when its clock reaches the block, so a block's
first sample is heard when it arrives here. Reading at the smallest latency keeps blocks a
millisecond or two long; the stamps are the wall clock, the clock x11grab stamps pictures
with, and need none of the server's latency figures (which swing with the record stream's
own settings).

usage: monitor_record.py SOURCE SOUND.raw STAMPS.txt
Writes the sound as stereo s16 at 44100 Hz, and per read one line "seconds,bytes" giving
when its first sample arrived. Ends on SIGINT or SIGTERM.
"""
import os
import signal
import subprocess
import sys
import time


def stop(*_):
    raise KeyboardInterrupt


def main():
    source, sound_path, stamps_path = sys.argv[1:4]
    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    reader = subprocess.Popen(["parec", "--latency-msec=1", "-d", source, "--raw", "--format=s16le",
                               "--rate=44100", "--channels=2"], stdout=subprocess.PIPE, bufsize=0)
    with open(sound_path, "wb") as sound, open(stamps_path, "w") as stamps:
        try:
            while True:
                data = os.read(reader.stdout.fileno(), 65536)
                arrived = time.time()
                if not data:
                    break
                sound.write(data)
                stamps.write(f"{arrived:.6f},{len(data)}\n")
        except KeyboardInterrupt:
            pass
    reader.terminate()
    reader.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
