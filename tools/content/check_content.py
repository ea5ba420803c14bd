#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the committed pictures and meshes against what the demo's loaders accept.

    /usr/bin/python3 tools/content/check_content.py [ROOT]

Prints one row per file and exits 1 if any file is missing or breaks a rule.
"""
import os
import struct
import sys
import zlib

import numpy as np

from meshes import readN3D

PICTURES = ["_code.png", "_gfx.png", "_mzx.png", "acidtunnel.png", "cube.png", "eye4.png", "eyeski.png",
            "greetings.png", "labyrinth.png", "logo.png", "particle.png", "pyra777.png", "screen.png", "ski.png",
            "skreen.png", "skreenpart.png", "sunn.png", "tex_final.png", "texg.png", "tunnehl.png", "tunneltex.png"]
MESHES = ["abs.N3D", "cube.N3D", "Daath.N3D", "eye.N3D", "ize.N3D", "pramid1.N3D", "pramid2.N3D"]
TITLE = os.path.join("packaging", "title.bmp")
COLOUR_TYPES = {0: ("grey", 1), 2: ("RGB", 3), 4: ("grey+alpha", 2), 6: ("RGBA", 4)}
MAX_TRIANGLES = 30000


def checkPng(path):
    """Returns (description, problems) for one PNG, reading its chunks directly."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "", ["not a PNG signature"]
    problems = []
    at, header, chunks = 8, None, []
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = data[at + 8 + length:at + 12 + length]
        if len(body) < length or len(crc) < 4:
            return "", [f"chunk {kind!r} cut short"]
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            problems.append(f"bad CRC in chunk {kind.decode('latin-1')}")
        chunks.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        at += 12 + length
    if header is None:
        return "", ["no IHDR chunk"]
    width, height, depth, colourType, _, _, interlace = header
    name, components = COLOUR_TYPES.get(colourType, (f"type {colourType}", 0))
    if colourType not in COLOUR_TYPES:
        problems.append(f"colour type {colourType} (only grey, grey+alpha, RGB, RGBA)")
    if depth != 8:
        problems.append(f"bit depth {depth}, not 8")
    for side, value in (("width", width), ("height", height)):
        if value <= 0 or value & (value - 1):
            problems.append(f"{side} {value} is not a power of two")
    if components and (width * components) % 4:
        problems.append(f"row of {width * components} bytes is not a multiple of 4")
    if b"PLTE" in chunks:
        problems.append("has a palette chunk")
    if chunks[-1:] != [b"IEND"]:
        problems.append("does not end with IEND")
    return f"{width}x{height} {name} {depth}-bit{' interlaced' if interlace else ''}", problems


def checkMesh(path):
    try:
        positions, texCoords, triangles = readN3D(path)
    except (ValueError, OSError) as error:
        return "", [str(error)]
    problems = []
    if len(texCoords) != len(positions):
        problems.append(f"T = {len(texCoords)} differs from V = {len(positions)}")
    if triangles.size and int(triangles.max()) >= len(positions):
        problems.append(f"index {int(triangles.max())} is not below V = {len(positions)}")
    if len(triangles) > MAX_TRIANGLES:
        problems.append(f"{len(triangles)} triangles, over {MAX_TRIANGLES}")
    if not np.all(np.isfinite(positions)) or not np.all(np.isfinite(texCoords)):
        problems.append("non-finite coordinates")
    size = positions.max(axis=0) - positions.min(axis=0) if len(positions) else np.zeros(3)
    return f"V {len(positions)}, F {len(triangles)}, size {size[0]:.0f} x {size[1]:.0f} x {size[2]:.0f}", problems


def checkTitle(path):
    data = open(path, "rb").read()
    problems = []
    if data[:2] != b"BM":
        return "", ["not a BMP"]
    fileSize, offset = struct.unpack("<I4xI", data[2:14])
    headerSize, width, height, planes, bits, compression = struct.unpack("<IiiHHI", data[14:34])
    expected = {"file size": (fileSize, len(data)), "length": (len(data), 148554), "pixel offset": (offset, 54),
                "header size": (headerSize, 40), "width": (width, 300), "height": (height, 165),
                "planes": (planes, 1), "bits per pixel": (bits, 24), "compression": (compression, 0)}
    for what, (actual, wanted) in expected.items():
        if actual != wanted:
            problems.append(f"{what} {actual}, expected {wanted}")
    return f"{width}x{height} {bits}-bit, {len(data)} bytes", problems


def main(root):
    rows = [(os.path.join("datas", name), checkPng) for name in PICTURES]
    rows += [(os.path.join("datas", name), checkMesh) for name in MESHES]
    rows.append((TITLE, checkTitle))
    failures = 0
    width = max(len(path) for path, _ in rows)
    for path, check in rows:
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            description, problems = "", ["missing"]
        else:
            description, problems = check(full)
        failures += bool(problems)
        print(f"{path:<{width}}  {'FAIL' if problems else 'ok  '}  {description}  {'; '.join(problems)}".rstrip())
    print(f"{len(rows) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(here))))
