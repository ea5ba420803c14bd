#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Renders the whole production three times in one kestrune-render process and samples, at
every whole second of demo time, the heap in use (as the renderer reports it) and the resident
memory (VmRSS). The first pass may grow as each scene first meets the driver; the second and
third draw the same frames in a settled process, so the heap at the last frame of the third
pass must match the second's: what it kept beyond is memory lost per frame, and a leak that
freed but resident memory would hide from VmRSS still shows there. Resident memory, which also
sees what the driver maps outside the heap, must stay within the first pass's high-water mark.
Either rising by more than 1 MiB fails the check.
Exit status 0 when no leak is seen, 1 when one is, 2 when the render fails.

usage: tools/hardening/memory_growth.py [--build DIR] [--fps F] [--size WxH] [--to MS]
                                        [--leak-per-frame BYTES]
--leak-per-frame makes the renderer leak that much at every frame (through a preloaded
library), to show the check catches a small steady leak: it must then fail.
Runs itself under xvfb-run when no display is set."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

LENGTH_MS = 162000
ALLOWED_KIB = 1024

# Every drawn frame ends with glFinish; the wrapper keeps and touches a block there.
LEAK_SOURCE = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
void glFinish(void)
{
    static void (*real)(void);
    if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "glFinish");
    static void* volatile lost;
    size_t bytes = (size_t)atol(getenv("KESTRUNE_LEAK_BYTES"));
    lost = memset(malloc(bytes), 1, bytes);
    real();
}
"""


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def leaking_environment(bytes_per_frame, folder):
    source = os.path.join(folder, "leak.c")
    library = os.path.join(folder, "leak.so")
    with open(source, "w") as out:
        out.write(LEAK_SOURCE)
    subprocess.run(["cc", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    environment = dict(os.environ)
    environment["LD_PRELOAD"] = library
    environment["KESTRUNE_LEAK_BYTES"] = str(bytes_per_frame)
    return environment


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build"), help="build folder holding kestrune-render")
    parser.add_argument("--fps", default="30", help="frames per second of the render (default 30)")
    parser.add_argument("--size", default="320x180", help="frame size (default 320x180)")
    parser.add_argument("--to", type=int, default=LENGTH_MS, help="end of each pass in ms (default the whole production)")
    parser.add_argument("--leak-per-frame", type=int, default=0, help="bytes leaked per frame, to prove the check")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])

    with tempfile.TemporaryDirectory(prefix="kestrune-growth-") as out:
        environment = leaking_environment(args.leak_per_frame, out) if args.leak_per_frame else None
        times = ",".join(str(t) for t in range(1000, args.to + 1, 1000))
        command = [os.path.join(args.build, "kestrune-render"), "--size", args.size, "--fps", args.fps,
                   "--to", str(args.to), "--frames", times, "--out", out, "--passes", "3"]
        render = subprocess.Popen(command, cwd=root, stderr=subprocess.PIPE, text=True, env=environment)
        passes = [[], [], []]
        wrote = re.compile(r"wrote .*/(\d+)\.png \(pass (\d), heap in use (\d+) KiB\)")
        for line in render.stderr:
            match = wrote.search(line)
            if not match:
                sys.stderr.write(line)
                continue
            time, number, heap = (int(group) for group in match.groups())
            passes[number - 1].append((time, heap, resident_kib(render.pid)))
        status = render.wait()

    first, second, third = passes
    if status != 0 or not third or len(third) != len(second):
        print(f"memory check: render failed (exit {status})")
        return 2
    # The same frame in two settled passes: the heap must hold the same, whatever the scene.
    kept = third[-1][1] - second[-1][1]
    widest = max(later[1] - earlier[1] for earlier, later in zip(second, third))
    print(f"memory check: heap in use at the end of passes 1, 2, 3: {first[-1][1]}, {second[-1][1]}, "
          f"{third[-1][1]} KiB; pass 3 kept {kept} KiB more than pass 2 (at most {widest} KiB at one "
          f"frame), allowed {ALLOWED_KIB}")
    # Memory the driver maps outside the heap shows only in the resident size.
    warmed = max(sample[2] for sample in first)
    settled = max(sample[2] for sample in second + third)
    print(f"memory check: resident high-water mark of pass 1 {warmed} KiB, of passes 2 and 3 {settled} KiB, "
          f"allowed {warmed + ALLOWED_KIB}")
    if kept > ALLOWED_KIB or settled - warmed > ALLOWED_KIB:
        print("memory check: FAILED, a settled pass kept memory that the pass before did not")
        return 1
    print("memory check: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
