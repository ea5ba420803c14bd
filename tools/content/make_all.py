#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Regenerates every picture and mesh of the demo from code.

Run from anywhere: /usr/bin/python3 tools/content/make_all.py [name ...]
With names, only those outputs are rebuilt (e.g. logo.png Daath.N3D). The output is
deterministic: every random choice comes from a fixed seed.
"""
import os
import sys

import models
import overlays
import textures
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
    "acidtunnel.png": textures.makeAcidTunnel,
    "tunneltex.png": textures.makeTunnelTex,
    "tex_final.png": textures.makeTexFinal,
    "ski.png": textures.makeSki,
    "eyeski.png": textures.makeEyeSki,
    "eye4.png": textures.makeEye4,
    "texg.png": textures.makeTexG,
    "pyra777.png": textures.makePyra777,
    "cube.png": textures.makeCubeTexture,
    "cube.N3D": models.makeCube,
    "Daath.N3D": models.makeDaath,
    "ize.N3D": models.makeIze,
    "eye.N3D": models.makeEye,
    "abs.N3D": models.makeAbs,
    "pramid1.N3D": models.makePyramid1,
    "pramid2.N3D": models.makePyramid2,
    "title.bmp": titles.makeTitleCard,
}


def outputPath(name):
    if name == "title.bmp":
        return os.path.join(ROOT, "packaging", name)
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
