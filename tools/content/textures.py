# SPDX-License-Identifier: MIT
"""Surface textures: the two tube textures and the pictures the meshes wear.

Tube textures tile in both directions (u around the tube, v along it). Mesh textures
follow the layouts declared in models.py. Meshes are lit flat by the scenes, so their
textures carry the shading: wall cells come in pre-shaded variants per facing.
"""
import numpy as np

from meshes import TAU
from raster import (ACID, AMBER, CYAN, MAGENTA, VIOLET, WHITE, gaussianBlur, hsvToRgb, periodicNoise, resize,
                    savePng, shapeMask)

# Pre-shading of the four wall variants (+x, -y, +y, -x), as if lit from the +x, -y side.
WALL_SHADES = (1.0, 0.82, 0.58, 0.42)


def mix(a, b, t):
    t = np.asarray(t, np.float32)
    if t.ndim and t.shape[-1] != 3:
        t = t[..., None]
    return np.asarray(a, np.float32) * (1 - t) + np.asarray(b, np.float32) * t


def glowLine(distance, width, softness):
    """Brightness of a line at `distance` texels: a crisp body and a soft halo."""
    body = np.clip(width / 2 + 0.5 - np.abs(distance), 0, 1)
    return body + np.exp(-(distance / softness) ** 2) * 0.6


def periodicDistance(coord, period):
    """Distance in texels to the nearest multiple of `period` along a coordinate."""
    return np.abs((coord + period / 2) % period - period / 2)


def grid(height, width):
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    return xs + 0.5, ys + 0.5


# ---------------------------------------------------------------------------------------
# Tubes: 512 around x 1024 along. The tube is 100 units long and 19 around, so 8 cells
# around and 40 along come out square on the wall.

TUBE_W, TUBE_H = 512, 1024
# Around the tube u runs from 0 to 1 and on across the seam, so every tube texture repeats
# across its left and right edges.


def makeAcidTunnel(path):
    """Warped checkerboard of hue-cycling plasma and saturated counter-hues, outlined in black
    with a hot white core (the scene lights it dimly, so the colours stay at full strength)."""
    xs, ys = grid(TUBE_H, TUBE_W)
    U, V = xs / TUBE_W * TAU, ys / TUBE_H * TAU
    warpA = 0.35 * np.sin(2 * U + 3 * V) + 0.22 * np.sin(-U + 7 * V)
    warpB = 0.35 * np.sin(3 * U - 2 * V) + 0.22 * np.cos(U + 5 * V)
    checker = np.sin(4 * U + 2 * warpA) * np.sin(20 * V + 2 * warpB)
    cellMask = 0.5 + 0.5 * np.tanh(checker * 5)
    hue = 2 * ys / TUBE_H + 0.18 * np.sin(3 * U + 6 * V + warpA * 2) + 0.25 * np.sin(U)
    bright = hsvToRgb(hue, np.full_like(hue, 0.95), np.full_like(hue, 1.0))
    deep = hsvToRgb(hue + 0.5, np.full_like(hue, 1.0), np.full_like(hue, 0.75))
    plasma = 0.5 + 0.5 * np.sin(8 * U + 4 * warpB) * np.sin(40 * V + 3 * warpA)
    colour = mix(deep, bright * (0.75 + 0.25 * plasma)[..., None], cellMask)
    colour = mix(colour, (0.02, 0.0, 0.04), np.exp(-(checker / 0.16) ** 2) * 0.9)
    colour = mix(colour, WHITE, np.exp(-(checker / 0.06) ** 2) * 0.9)
    savePng(path, np.clip(colour, 0, 1), "RGB")


def makeTunnelTex(path):
    """Dark machined panels with cyan seams and pulsing magenta rings, readable under the maze."""
    xs, ys = grid(TUBE_H, TUBE_W)
    columns, rows = 8, 40
    cellW, cellH = TUBE_W / columns, TUBE_H / rows
    rng = np.random.default_rng(4242)
    shade = rng.uniform(0.12, 0.3, (rows, columns)).astype(np.float32)
    lamps = rng.random((rows, columns)) < 0.18
    ci = (xs // cellW).astype(int) % columns
    ri = (ys // cellH).astype(int) % rows
    fx, fy = (xs % cellW) / cellW, (ys % cellH) / cellH
    grain = periodicNoise(TUBE_H, TUBE_W, 24, seed=5, octaves=3)
    base = shade[ri, ci] * (0.8 + 0.4 * grain) * (1.0 - 0.35 * fy)
    colour = np.asarray((0.45, 0.5, 0.75), np.float32) * base[..., None]
    seams = np.maximum(glowLine(periodicDistance(xs, cellW), 2.5, 3.0), glowLine(periodicDistance(ys, cellH), 2.5, 3.0))
    colour = colour * (1 - np.clip(seams, 0, 1)[..., None] * 0.6) + np.asarray(CYAN) * (seams * 0.3)[..., None]
    lamp = lamps[ri, ci] & (np.abs(fx - 0.5) < 0.3) & (np.abs(fy - 0.5) < 0.12)
    lampGlow = gaussianBlur(lamp.astype(np.float32), 4.0, wrap=True)
    colour += np.asarray(ACID) * np.clip(lamp + lampGlow * 1.5, 0, 1)[..., None] * 0.8
    ring = glowLine(periodicDistance(ys, TUBE_H / 8), 4.0, 8.0)
    colour += np.asarray(MAGENTA) * (ring * 0.7)[..., None]
    savePng(path, np.clip(colour, 0, 1), "RGB")


# ---------------------------------------------------------------------------------------
# tex_final.png: orb (lat-long), strut wrap and stone strip for Daath.N3D.

def orbTexture(height, width):
    """Dark violet orb with glowing latitude bands, lit from above."""
    xs, ys = grid(height, width)
    lat = ys / height
    U = xs / width * TAU
    light = 0.35 + 0.65 * np.clip(1 - lat, 0, 1) ** 0.8
    colour = mix(np.asarray(VIOLET) * 0.6, np.asarray((0.55, 0.3, 0.9)), 1 - lat) * light[..., None]
    bands = glowLine(periodicDistance(ys, height / 8), 3.0, 4.0) * (0.5 + 0.5 * np.cos(U * 6) ** 2)
    colour += np.asarray(MAGENTA) * (bands * 0.8)[..., None]
    equator = glowLine(ys - height / 2, 10.0, 10.0)
    colour += np.asarray(CYAN) * (equator * 0.9)[..., None]
    dots = glowLine(np.hypot(periodicDistance(xs, width / 24), periodicDistance(ys - height / 16, height / 8)), 5.0, 3.0)
    colour += np.asarray(CYAN) * (dots * 0.5 * light)[..., None]
    return colour


def strutTexture(height, width):
    """Gunmetal with two neon filaments along the length and bright collars at the ends."""
    xs, ys = grid(height, width)
    around = ys / height
    metal = 0.25 + 0.2 * np.cos(around * TAU * 2) ** 2
    colour = np.asarray((0.5, 0.55, 0.7), np.float32) * metal[..., None]
    filaments = glowLine(periodicDistance(ys, height / 2), 8.0, 10.0)
    colour += np.asarray(CYAN) * (filaments * 0.9)[..., None]
    collars = glowLine(np.minimum(xs, width - xs), 10.0, 8.0)
    colour += np.asarray(MAGENTA) * (collars * 0.8)[..., None]
    return colour


def stoneTexture(height, width, seed):
    """Dark basalt blocks with faintly glowing engraved lines."""
    xs, ys = grid(height, width)
    grain = periodicNoise(height, width, 32, seed=seed, octaves=4)
    colour = np.asarray((0.22, 0.2, 0.28), np.float32) * (0.6 + 0.8 * grain)[..., None]
    joints = np.maximum(glowLine(periodicDistance(ys, height / 4), 3.0, 2.0),
                        glowLine(periodicDistance(xs + (ys // (height / 4) % 2) * width / 4, width / 2), 3.0, 2.0))
    colour = colour * (1 - np.clip(joints, 0, 1) * 0.7)[..., None]
    engraving = glowLine(periodicDistance(ys - height / 8, height / 4), 2.0, 3.0) * (np.abs((xs % (width / 2)) - width / 4) < width / 6)
    colour += np.asarray(AMBER) * (engraving * 0.6)[..., None]
    return colour


def makeTexFinal(path):
    height, width = 512, 1024
    colour = np.zeros((height, width, 3), np.float32)
    colour[:, :512] = orbTexture(512, 512)
    colour[:, 512:768] = strutTexture(512, 256)
    colour[:, 768:] = stoneTexture(512, 256, seed=11)
    savePng(path, np.clip(colour, 0, 1), "RGB")


# ---------------------------------------------------------------------------------------
# ski.png / eyeski.png: the armillary bands. Rows 0-127 the outer face (a frieze of
# glyphs), 128-178 the inner face, 180-255 the sides. The width wraps along the band.

def glyphStrokes(rng, cellWidth, cellHeight, x0, y0):
    """A random rune: a few strokes between the points of a 3 x 4 lattice."""
    lattice = [(x0 + cellWidth * (0.22 + 0.28 * i), y0 + cellHeight * (0.18 + 0.21 * j)) for i in range(3) for j in range(4)]
    spine = rng.integers(3)
    strokes = [(lattice[spine * 4], lattice[spine * 4 + 3])]
    for _ in range(rng.integers(2, 5)):
        a, b = rng.choice(len(lattice), 2, replace=False)
        strokes.append((lattice[a], lattice[b]))
    return strokes


def runeFrieze(height, width, seed, glyphs=16):
    """Coverage of a row of random glyphs between two rules, tiling horizontally."""
    rng = np.random.default_rng(seed)
    cellWidth = width / glyphs

    def paint(draw, s):
        for k in range(glyphs):
            for (ax, ay), (bx, by) in glyphStrokes(rng, cellWidth, height * 0.7, k * cellWidth, height * 0.15):
                draw.line([(ax * s, ay * s), (bx * s, by * s)], fill=255, width=int(5 * s))
            draw.ellipse([((k + 1) * cellWidth - 4) * s, (height / 2 - 4) * s, ((k + 1) * cellWidth + 4) * s,
                          (height / 2 + 4) * s], fill=255)
        for y in (height * 0.08, height * 0.92):
            draw.line([(0, y * s), (width * s, y * s)], fill=255, width=int(4 * s))
    return shapeMask(height, width, paint)


def bandTexture(path, ink, glow, metal, seed):
    height, width = 256, 1024
    xs, ys = grid(height, width)
    colour = np.zeros((height, width, 3), np.float32)
    outerRows = slice(0, 128)
    bevel = lambda rows, n: (0.55 + 0.45 * np.sin(np.clip((rows % n) / n, 0, 1) * np.pi) ** 0.5)[..., None]
    frieze = runeFrieze(128, width, seed)
    halo = gaussianBlur(frieze, 3.0, wrap=True)
    colour[outerRows] = np.asarray(metal) * bevel(ys[outerRows], 128) * 0.45
    colour[outerRows] = mix(colour[outerRows], glow, np.clip(halo * 1.4, 0, 1) * 0.8)
    colour[outerRows] = mix(colour[outerRows], ink, frieze)
    inner = slice(128, 180)
    ticks = (periodicDistance(xs[inner], width / 64) < 2.5) & (np.abs(ys[inner] - 154) < 10)
    colour[inner] = np.asarray(metal) * bevel(ys[inner] - 128, 52) * 0.3
    colour[inner] += np.asarray(glow) * ticks[..., None] * 0.8
    side = slice(180, 256)
    colour[side] = np.asarray(metal) * bevel(ys[side] - 180, 76) * 0.7
    colour[side] += np.asarray(glow) * glowLine(ys[side] - 218, 4.0, 5.0)[..., None] * 0.6
    savePng(path, np.clip(colour, 0, 1), "RGB")


def makeSki(path):
    bandTexture(path, ink=(1.0, 0.95, 0.8), glow=AMBER, metal=(0.75, 0.55, 0.3), seed=21)


def makeEyeSki(path):
    bandTexture(path, ink=WHITE, glow=MAGENTA, metal=(0.3, 0.45, 0.8), seed=34)


# ---------------------------------------------------------------------------------------
# eye4.png: azimuthal map around the eye's axis: the centre is the pupil, radius 0.5 the
# back pole. Painted square, stored 1024 x 512 so it gets mip-maps.

def makeEye4(path):
    size = 1024
    xs, ys = grid(size, size)
    dx, dy = xs / size - 0.5, 0.5 - ys / size
    rho = np.hypot(dx, dy)
    phi = np.arctan2(dy, dx)
    theta = rho / 0.5 * np.pi
    facing = np.clip(np.cos(theta), 0, 1)
    rng = np.random.default_rng(99)
    fibres = sum(np.cos(phi * k + rng.uniform(0, TAU)) * w for k, w in ((37, 0.5), (61, 0.3), (97, 0.2)))
    irisT = np.clip((rho - 0.05) / 0.07, 0, 1)
    iris = mix(ACID, CYAN, irisT) * (0.55 + 0.45 * (0.5 + 0.5 * fibres))[..., None]
    iris = mix(iris, AMBER, np.exp(-((rho - 0.066) / 0.006) ** 2) * 0.8)
    sclera = np.asarray((0.93, 0.9, 0.95), np.float32) * (0.4 + 0.6 * facing ** 0.5)[..., None]

    def veinPaint(draw, s):
        for _ in range(70):
            angle = rng.uniform(0, TAU)
            r = rng.uniform(0.2, 0.27)
            width = rng.uniform(1.5, 3.5)
            points = []
            while r > 0.13:
                points.append(((0.5 + r * np.cos(angle)) * size * s, (0.5 - r * np.sin(angle)) * size * s))
                r -= 0.008
                angle += rng.normal(0, 0.04)
            draw.line(points, fill=255, width=int(width * s))
    veins = shapeMask(size, size, veinPaint) * np.clip((rho - 0.12) / 0.05, 0, 1)
    sclera = mix(sclera, (0.85, 0.08, 0.3), veins * 0.7)
    back = np.asarray((0.12, 0.02, 0.18), np.float32) * np.ones_like(rho)[..., None]
    circuits = glowLine(periodicDistance(phi / TAU * 48 * size / 8, size / 8), 3.0, 4.0) * (rho > 0.3)
    rings = glowLine(periodicDistance(rho * size, size / 24), 3.0, 4.0) * (rho > 0.3)
    back += np.asarray(MAGENTA) * (np.clip(circuits + rings, 0, 1) * 0.7)[..., None]
    colour = mix(back, sclera, np.clip((0.3 - rho) / 0.03, 0, 1))
    colour = mix(colour, iris, np.clip((0.118 - rho) / 0.006, 0, 1))
    limbus = np.exp(-((rho - 0.118) / 0.008) ** 2)
    colour = mix(colour, (0.05, 0.02, 0.08), limbus * 0.9)
    pupil = np.clip((0.048 - rho) / 0.004, 0, 1)
    colour = mix(colour, (0.0, 0.0, 0.0), pupil)
    glint = np.exp(-((dx + 0.025) ** 2 + (dy - 0.025) ** 2) / 0.00015)
    colour = mix(colour, WHITE, glint * 0.95)
    savePng(path, resize(np.clip(colour, 0, 1), 512, 1024), "RGB")


# ---------------------------------------------------------------------------------------
# texg.png and pyra777.png: 4 x 2 cells of 256. Top row: the same wall in four shades.

CELL = 256


def atlas(cells):
    """Assembles a 4 x 2 atlas from {(column, row): 256 x 256 x 3 image}."""
    out = np.zeros((CELL * 2, CELL * 4, 3), np.float32)
    for (column, row), image in cells.items():
        out[row * CELL:(row + 1) * CELL, column * CELL:(column + 1) * CELL] = image
    return out


def shadedWalls(wall):
    return {(k, 0): wall * shade for k, shade in enumerate(WALL_SHADES)}


def tierWall():
    """One tier's height of the big pyramid: stone courses under a neon trim."""
    xs, ys = grid(CELL, CELL)
    colour = stoneTexture(CELL, CELL, seed=3) * 1.3 + np.asarray((0.12, 0.08, 0.05))
    trim = glowLine(ys - 8, 8.0, 8.0)
    colour = colour * (1 - np.clip(trim, 0, 1) * 0.5)[..., None] + np.asarray(CYAN) * trim[..., None]
    return colour


def terrace():
    xs, ys = grid(CELL, CELL)
    colour = stoneTexture(CELL, CELL, seed=8) * 1.1 + np.asarray((0.1, 0.06, 0.08))
    edge = glowLine(np.minimum(np.minimum(xs, CELL - xs), np.minimum(ys, CELL - ys)), 4.0, 4.0)
    return colour + np.asarray(VIOLET) * (edge * 0.6)[..., None]


def temple():
    xs, ys = grid(CELL, CELL)
    colour = np.asarray((0.08, 0.02, 0.1), np.float32) * np.ones((CELL, CELL, 1), np.float32)
    door = (np.abs(xs - CELL / 2) < CELL * 0.18) & (ys > CELL * 0.3)
    frame = glowLine(np.maximum(np.abs(xs - CELL / 2) - CELL * 0.18, CELL * 0.3 - ys), 8, 8)
    colour = mix(colour, (1.0, 0.4, 0.85), door * 0.9)
    return colour + np.asarray(MAGENTA) * frame[..., None]


def stair():
    xs, ys = grid(CELL, CELL)
    colour = stoneTexture(CELL, CELL, seed=13) * 0.9
    nosing = glowLine(ys - 10, 14.0, 10.0)
    return colour + np.asarray(CYAN) * (nosing * 0.9)[..., None]


def goldRoof():
    xs, ys = grid(CELL, CELL)
    ridges = 0.6 + 0.4 * np.cos(xs / CELL * TAU * 6) ** 2
    return np.asarray((1.0, 0.72, 0.25), np.float32) * (ridges * (1.0 - 0.4 * ys / CELL))[..., None]


def makeTexG(path):
    cells = shadedWalls(tierWall())
    cells.update({(0, 1): terrace(), (1, 1): temple(), (2, 1): stair(), (3, 1): goldRoof()})
    savePng(path, np.clip(atlas(cells), 0, 1), "RGB")


def obsidian():
    """Black glass with a column of glyphs and magenta edges; tiles vertically."""
    xs, ys = grid(CELL, CELL)
    colour = np.asarray((0.1, 0.07, 0.16), np.float32) * (0.7 + 0.6 * periodicNoise(CELL, CELL, 48, seed=17))[..., None]
    column = np.rot90(runeFrieze(CELL, CELL, seed=5, glyphs=3))
    edges = glowLine(np.minimum(xs, CELL - xs), 6.0, 6.0)
    colour += np.asarray(MAGENTA) * (edges * 0.8)[..., None]
    return mix(colour, AMBER, column * 0.9)


def groundTile(lit):
    xs, ys = grid(CELL, CELL)
    edge = np.minimum(np.minimum(xs, CELL - xs), np.minimum(ys, CELL - ys))
    colour = np.asarray((0.03, 0.01, 0.06), np.float32) * np.ones((CELL, CELL, 1), np.float32)
    lines = glowLine(edge, 10.0, 12.0)
    colour += np.asarray(MAGENTA) * (lines * 0.9)[..., None]
    if lit:
        cross = glowLine(np.minimum(np.abs(xs - CELL / 2), np.abs(ys - CELL / 2)), 4.0, 6.0) * (
            np.maximum(np.abs(xs - CELL / 2), np.abs(ys - CELL / 2)) < CELL * 0.2)
        colour += np.asarray(CYAN) * (cross * 0.9)[..., None]
    return colour


def glowCap():
    xs, ys = grid(CELL, CELL)
    return mix((1.0, 0.6, 0.2), (1.0, 1.0, 0.85), np.clip(1 - ys / CELL, 0, 1))


def makePyra777(path):
    cells = shadedWalls(obsidian())
    cells.update({(0, 1): groundTile(False), (1, 1): glowCap(), (3, 1): groundTile(True)})
    savePng(path, np.clip(atlas(cells), 0, 1), "RGB")


def makeCubeTexture(path):
    """A plate with a neon border; every cube face shows it whole."""
    xs, ys = grid(CELL, CELL)
    edge = np.minimum(np.minimum(xs, CELL - xs), np.minimum(ys, CELL - ys))
    colour = np.asarray((0.06, 0.04, 0.12), np.float32) * (0.7 + 0.6 * periodicNoise(CELL, CELL, 32, seed=2))[..., None]
    colour += np.asarray(CYAN) * glowLine(edge - 12, 6.0, 6.0)[..., None]
    colour += np.asarray(MAGENTA) * glowLine(np.hypot(xs - CELL / 2, ys - CELL / 2) - 50, 6.0, 8.0)[..., None] * 0.8
    savePng(path, np.clip(colour, 0, 1), "RGB")
