#!/usr/bin/python3
"""Renders the whole production headless with kestrune-render and samples the renderer's
resident memory (VmRSS) once per second of demo time, as each frame at a whole second is
written. After the first 10 s the samples must stay within 1 MiB of each other: a part that
allocates per frame shows up as a steady climb. Exit status 0 when flat, 1 when not.

usage: tools/hardening/memory_growth.py [--build DIR] [--fps F] [--size WxH]
Runs itself under xvfb-run when no display is set."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

LENGTH_MS = 162000
SETTLED_MS = 10000
ALLOWED_KIB = 1024


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build"), help="build folder holding kestrune-render")
    parser.add_argument("--fps", default="30", help="frames per second of the render (default 30)")
    parser.add_argument("--size", default="320x180", help="frame size (default 320x180)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])

    out = tempfile.mkdtemp(prefix="kestrune-growth-")
    times = ",".join(str(t) for t in range(1000, LENGTH_MS + 1, 1000))
    command = [os.path.join(args.build, "kestrune-render"), "--size", args.size, "--fps", args.fps,
               "--frames", times, "--out", out]
    # The renderer finds "datas" in its working directory.
    render = subprocess.Popen(command, cwd=root, stderr=subprocess.PIPE, text=True)
    samples = []
    wrote = re.compile(r"wrote .*/(\d+)\.png")
    for line in render.stderr:
        match = wrote.search(line)
        if not match:
            sys.stderr.write(line)
            continue
        kib = resident_kib(render.pid)
        samples.append((int(match.group(1)), kib))
        print(f"{int(match.group(1)) / 1000:6.0f} s  {kib:8d} KiB", flush=True)
    status = render.wait()
    shutil.rmtree(out, ignore_errors=True)
    settled = [kib for time, kib in samples if time > SETTLED_MS]
    if status != 0 or not settled:
        print(f"render failed (exit {status})")
        return 1
    # Where it rose: steps at a scene's first frames are the driver's high-water marks, while a
    # per-frame leak climbs second after second inside one scene.
    rises = [f"{time // 1000} s +{(kib - before) / 1024:.1f}"
             for (_, before), (time, kib) in zip(samples, samples[1:]) if kib - before > ALLOWED_KIB]
    print("rises over 1 MiB (MiB): " + (", ".join(rises) or "none"))
    growth = max(settled) - min(settled)
    print(f"after {SETTLED_MS // 1000} s: {min(settled)} .. {max(settled)} KiB, spread {growth} KiB "
          f"(allowed {ALLOWED_KIB}); first sample {samples[0][1]} KiB")
    return 0 if growth <= ALLOWED_KIB else 1


if __name__ == "__main__":
    sys.exit(main())
