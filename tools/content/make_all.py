#!/usr/bin/python3
"""Regenerates every picture and mesh of the demo from code.

Run from anywhere: /usr/bin/python3 tools/content/make_all.py [name ...]
With names, only those outputs are rebuilt (e.g. logo.png Daath.N3D). The output is
deterministic: every random choice comes from a fixed seed.
"""
import os
import sys

import overlays
import titles

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATAS = os.path.join(ROOT, "datas")

OUTPUTS = {
    "logo.png": titles.makeLogo,
    "skreen.png": overlays.makeSkreen,
    "skreenpart.png": overlays.makeSkreenPart,
    "labyrinth.png": overlays.makeLabyrinth,
    "screen.png": overlays.makeScreen,
    "tunnehl.png": overlays.makeTunnehl,
    "sunn.png": overlays.makeSun,
    "greetings.png": overlays.makeGreetings,
    "particle.png": overlays.makeParticle,
    **{name: (lambda path, name=name: overlays.makeCaption(path, name)) for name in overlays.CAPTIONS},
    "title.bmp": titles.makeTitleCard,
}


def outputPath(name):
    if name == "title.bmp":
        return os.path.join(ROOT, "resources", "dialog", name)
    return os.path.join(DATAS, name)


def main(names):
    unknown = [name for name in names if name not in OUTPUTS]
    if unknown:
        sys.exit(f"make_all: unknown output {', '.join(unknown)}; known: {', '.join(sorted(OUTPUTS))}")
    for name in names or OUTPUTS:
        path = outputPath(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        OUTPUTS[name](path)
        print(f"wrote {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main(sys.argv[1:])
