# SPDX-License-Identifier: MIT
"""The title lettering: the opening logo overlay and the start-up dialog's title card."""
import numpy as np
from PIL import Image

import glyphs
from raster import (CYAN, FONT_MONO, INK, MAGENTA, VIOLET, WHITE, addGlow, emptyLayer, gaussianBlur,
                    over, overImage, resize, savePng, shapeMask, textMask)

TITLE = "KESTRUNE"
SUBTITLE = "REALTIME  \u00b7  OPENGL  \u00b7  2:42"
SLITS = ((0.57, 0.035), (0.7, 0.022))


def chromeFill(height, top, bottom):
    """Vertical colour ramp of the letters: pale sky above the horizon line, hot neon below."""
    rows = (np.arange(height, dtype=np.float32) - top) / max(bottom - top, 1)
    rows = np.clip(rows, 0, 1)[:, None]
    upper = np.array(WHITE) * (1 - rows / 0.5) + np.array(CYAN) * (rows / 0.5)
    lower = np.array(MAGENTA) * (1 - (rows - 0.5) / 0.5) + np.array(VIOLET) * ((rows - 0.5) / 0.5) * 1.4
    ramp = np.where(rows < 0.5, upper, lower)
    return np.clip(ramp, 0, 1).astype(np.float32)


def paintTitle(layer, box, glowScale):
    """Draws the title into `layer` (premultiplied) inside box (x0, y0, x1, y1)."""
    height, width = layer.shape[:2]
    mask = glyphs.wordMask(TITLE, height, width, box, SLITS)
    rows = np.nonzero(mask.max(axis=1) > 0.5)[0]
    top, bottom = int(rows[0]), int(rows[-1])
    shift = max(1, int(round(glowScale * 3)))
    addGlow(layer, mask, MAGENTA, 22 * glowScale, 1.1)
    addGlow(layer, mask, VIOLET, 60 * glowScale, 0.9)
    over(layer, CYAN, np.roll(mask, -shift, axis=1) * 0.45)
    over(layer, MAGENTA, np.roll(mask, shift, axis=1) * 0.45)
    fill = np.broadcast_to(chromeFill(height, top, bottom)[:, None, :], (height, width, 3))
    overImage(layer, fill, mask)
    rim = np.clip(mask - gaussianBlur(mask, 1.5 * glowScale) * 1.0, 0, 1) * 2.0
    over(layer, WHITE, np.clip(rim, 0, 1) * 0.7)
    return top, bottom


def paintSubtitle(layer, box, glowScale):
    height, width = layer.shape[:2]
    x0, y0, x1, y1 = box
    text = textMask(SUBTITLE, height, width, box, font=FONT_MONO, spacing=0.25)
    addGlow(layer, text, CYAN, 4 * glowScale, 1.2)
    over(layer, WHITE, text * 0.9)
    lineY = y0 - (y1 - y0) * 0.9
    rule = shapeMask(height, width, lambda d, s: d.rectangle(
        [x0 * s, lineY * s, x1 * s, (lineY + max(2.0, 3 * glowScale)) * s], fill=255))
    fade = np.clip(1 - np.abs(np.linspace(-1, 1, width, dtype=np.float32)) ** 3, 0, 1)[None, :]
    addGlow(layer, rule * fade, MAGENTA, 5 * glowScale, 1.5)
    over(layer, WHITE, rule * fade * 0.8)


def gridLine(coord, thickness):
    """Anti-aliased lines at the integers of `coord`, `thickness` pixels wide."""
    step = np.hypot(*np.gradient(coord)) + 1e-6
    distance = np.abs(coord - np.round(coord)) / step
    return np.clip(thickness * 0.5 + 0.5 - distance, 0, 1)


def horizonGrid(below, across, width):
    """Receding floor grid under a horizon; `below` is the pixel distance under it."""
    depth = width * 0.09 / np.maximum(below, 0.5)
    ground = below > 0
    lines = np.maximum(gridLine(depth * 1.2, 2.0), gridLine(across / width * 14 * depth, 2.0))
    return lines * ground * np.clip(below / (width * 0.25), 0, 1) ** 1.5


def makeLogo(path):
    """Full-screen logo over black: designed on a 4:3 screen, stored at 1024 x 512."""
    designH, designW = 1200, 1600
    layer = emptyLayer(designH, designW)
    paintTitle(layer, (170, 430, 1430, 700), 1.6)
    paintSubtitle(layer, (520, 790, 1080, 830), 1.6)
    savePng(path, resize(layer, 512, 1024), "RGBA")


def makeTitleCard(path):
    """The start-up dialog's 300 x 165 title picture: the logo above a neon horizon grid."""
    scale = 4
    height, width = 165 * scale, 300 * scale
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    horizon = height * 0.62
    sky = np.clip((horizon - ys) / horizon, 0, 1)[:, :, None]
    background = np.array(INK) * sky + np.array((0.16, 0.02, 0.22)) * (1 - sky)
    sun = np.exp(-(((xs - width / 2) / (width * 0.16)) ** 2 + ((ys - horizon) / (height * 0.3)) ** 2))
    background = background + np.array(MAGENTA)[None, None, :] * (sun * 0.35)[:, :, None] * (ys < horizon)[:, :, None]
    layer = np.concatenate([background.astype(np.float32), np.ones((height, width, 1), np.float32)], axis=2)

    lines = horizonGrid(ys - horizon, xs - width / 2, width)
    addGlow(layer, lines, MAGENTA, 6, 1.0)
    over(layer, MAGENTA, lines)
    over(layer, WHITE, np.exp(-((ys - horizon) / 2.5) ** 2) * 0.8)

    paintTitle(layer, (60, 150, 1140, 390), 0.45)
    band = np.exp(-((ys - 585) / 40.0) ** 6) * np.clip(1 - np.abs(xs - width / 2) / (width * 0.32), 0, 1) ** 0.5
    over(layer, INK, band * 0.85)
    paintSubtitle(layer, (330, 565, 870, 605), 0.45)
    rgb = resize(layer[:, :, :3], 165, 300)
    data = np.clip(np.round(rgb * 255), 0, 255).astype(np.uint8)
    Image.fromarray(data, "RGB").save(path, "BMP")
