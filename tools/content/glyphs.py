# SPDX-License-Identifier: MIT
"""The production's own display lettering: heavy, square, chamfered capitals.

Only the letters of the title are drawn. Each glyph is a union of polygons minus a set
of cut-outs, in a cell 1.0 wide and HEIGHT tall with y growing downwards.
"""
import numpy as np

from raster import shapeMask

HEIGHT = 1.3
STROKE = 0.26
MID = HEIGHT / 2
ADVANCE = 1.22
SLANT = 0.16


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def corner(x, y, dx, dy, size):
    """Triangle that chamfers the corner at (x, y); dx, dy point into the glyph."""
    return [(x - dx * 0.01, y - dy * 0.01), (x + dx * size, y - dy * 0.01), (x - dx * 0.01, y + dy * size)]


S, H, M = STROKE, HEIGHT, MID
GLYPHS = {
    "K": ([rect(0, 0, S, H),
           [(S - 0.02, M - 0.24), (0.70, 0), (1.0, 0), (S - 0.02, M + 0.1)],
           [(0.36, M - 0.1), (0.58, M - 0.2), (1.0, H), (0.70, H)]],
          [corner(0, 0, 1, 1, 0.12)]),
    "E": ([rect(0, 0, S, H), rect(0, 0, 1.0, S), rect(0, M - S / 2, 0.82, M + S / 2), rect(0, H - S, 1.0, H)],
          [corner(0, 0, 1, 1, 0.16), corner(1.0, H, -1, -1, 0.12)]),
    "S": ([rect(0, 0, 1.0, S), rect(0, 0, S, M + S / 2), rect(0, M - S / 2, 1.0, M + S / 2),
           rect(1.0 - S, M - S / 2, 1.0, H), rect(0, H - S, 1.0, H)],
          [corner(0, 0, 1, 1, 0.2), corner(1.0, H, -1, -1, 0.2)]),
    "T": ([rect(0, 0, 1.0, S), rect(0.5 - S / 2, 0, 0.5 + S / 2, H)],
          [corner(0, 0, 1, 1, 0.12), corner(1.0, 0, -1, 1, 0.12)]),
    "R": ([rect(0, 0, S, H), rect(0, 0, 1.0, S), rect(1.0 - S, 0, 1.0, M + S / 2), rect(0, M - S / 2, 1.0, M + S / 2),
           [(0.38, M), (0.66, M), (1.0, H), (0.72, H)]],
          [corner(0, 0, 1, 1, 0.16), corner(1.0, 0, -1, 1, 0.2)]),
    "U": ([rect(0, 0, S, H), rect(1.0 - S, 0, 1.0, H), rect(0, H - S, 1.0, H)],
          [corner(0, H, 1, -1, 0.22), corner(1.0, H, -1, -1, 0.22)]),
    "N": ([rect(0, 0, S, H), rect(1.0 - S, 0, 1.0, H), [(0, 0), (0.3, 0), (1.0, H), (0.7, H)]],
          [corner(0, 0, 1, 1, 0.12), corner(1.0, H, -1, -1, 0.12)]),
}


def wordWidth(word):
    return ADVANCE * (len(word) - 1) + 1.0 + SLANT * HEIGHT


def wordMask(word, height, width, box, slits=()):
    """Coverage of `word` fitted into box (x0, y0, x1, y1), slanted forward.

    `slits` are (y fraction, thickness fraction) pairs of horizontal cuts through the
    letters, the logo's speed lines.
    """
    x0, y0, x1, y1 = box
    unit = min((x1 - x0) / wordWidth(word), (y1 - y0) / HEIGHT)
    left = (x0 + x1 - unit * wordWidth(word)) / 2
    top = (y0 + y1 - unit * HEIGHT) / 2

    def place(points, index, scale):
        return [((left + (index * ADVANCE + px + SLANT * (HEIGHT - py)) * unit) * scale,
                 (top + py * unit) * scale) for px, py in points]

    def paintLetters(draw, scale):
        for index, letter in enumerate(word):
            for poly in GLYPHS[letter][0]:
                draw.polygon(place(poly, index, scale), fill=255)

    def paintCuts(draw, scale):
        for index, letter in enumerate(word):
            for poly in GLYPHS[letter][1]:
                draw.polygon(place(poly, index, scale), fill=255)
        for fraction, thickness in slits:
            ya = (top + fraction * HEIGHT * unit) * scale
            draw.rectangle([0, ya, width * scale, ya + thickness * HEIGHT * unit * scale], fill=255)

    return np.clip(shapeMask(height, width, paintLetters) - shapeMask(height, width, paintCuts), 0, 1)
