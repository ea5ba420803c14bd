# SPDX-License-Identifier: MIT
"""Full-screen overlays, captions, greetings and the particle sprite.

Full-screen pictures are designed on a 4:3 canvas (the demo's default modes are 800 and
1024 wide) and stored at 1024 x 512; the demo stretches them back over the screen.
Lines are at least two stored texels thick so they survive that scaling.
"""
import numpy as np

from raster import (ACID, AMBER, CYAN, FONT_BOLD, FONT_MONO, INK, MAGENTA, VIOLET, WHITE, addGlow,
                    emptyLayer, gaussianBlur, neonStroke, over, resize, savePng, screenCoords, shapeMask,
                    textMask)

DESIGN_H, DESIGN_W = 1200, 1600
STORED_H, STORED_W = 512, 1024
SCREEN_ASPECT = 4.0 / 3.0


def saveOverlay(path, layer):
    savePng(path, resize(layer, STORED_H, STORED_W), "RGBA")


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0, 1)
    return t * t * (3 - 2 * t)


def polylineMask(height, width, lines, thickness):
    """Coverage of straight segments [(x0, y0, x1, y1), ...] in design pixels."""
    def paint(draw, s):
        for x0, y0, x1, y1 in lines:
            draw.line([(x0 * s, y0 * s), (x1 * s, y1 * s)], fill=255, width=int(thickness * s))
    return shapeMask(height, width, paint)


def rectsMask(height, width, rects):
    def paint(draw, s):
        for x0, y0, x1, y1 in rects:
            draw.rectangle([x0 * s, y0 * s, x1 * s, y1 * s], fill=255)
    return shapeMask(height, width, paint)


def cornerBrackets(height, width, inset, length, thickness):
    """Four L-shaped brackets `inset` from the edges, as segments."""
    x0, y0, x1, y1 = inset[0], inset[1], width - inset[0], height - inset[1]
    half = thickness / 2
    lines = []
    for cx, cy, dx, dy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        lines.append((cx - dx * half, cy, cx + dx * length, cy))
        lines.append((cx, cy - dy * half, cx, cy + dy * length))
    return polylineMask(height, width, lines, thickness)


def hudText(layer, text, box, colour, alpha=0.9):
    mask = textMask(text, layer.shape[0], layer.shape[1], box, font=FONT_MONO, spacing=0.12)
    addGlow(layer, mask, colour, 3.0, 1.0)
    over(layer, colour, mask * alpha)


def ringMask(nx, ny, radius, thickness):
    r = np.hypot(nx, ny)
    pixel = 2.0 / DESIGN_H
    return np.clip(thickness / 2 - np.abs(r - radius), -pixel, pixel) / (2 * pixel) + 0.5


def makeSkreen(path):
    """HUD frame for the mesh scenes: letterbox bars, brackets, rulers and a clear middle."""
    h, w = DESIGN_H, DESIGN_W
    layer = emptyLayer(h, w)
    nx, ny = screenCoords(h, w)
    vignette = smoothstep(0.75, 1.55, np.hypot(nx / SCREEN_ASPECT * 1.15, ny))
    over(layer, INK, vignette * 0.75)
    bar = 110
    bars = rectsMask(h, w, [(0, 0, w, bar), (0, h - bar, w, h)])
    over(layer, INK, bars * 0.86)
    edges = rectsMask(h, w, [(0, bar - 4, w, bar), (0, h - bar, w, h - bar + 4)])
    fade = smoothstep(0.0, 0.25, 1 - np.abs(nx / SCREEN_ASPECT))
    neonStroke(layer, edges * fade, MAGENTA, 5, 1.3)
    ticks = [(x, h - bar + 10, x, h - bar + (34 if i % 5 == 0 else 22)) for i, x in enumerate(range(100, w - 99, 28))]
    over(layer, CYAN, polylineMask(h, w, ticks, 4) * 0.7)
    neonStroke(layer, cornerBrackets(h, w, (70, bar + 50), 120, 7), CYAN, 6, 1.4)
    marks = [(w / 2 - 18, bar + 50, w / 2 + 18, bar + 50), (w / 2 - 18, h - bar - 50, w / 2 + 18, h - bar - 50),
             (70 - 2, h / 2, 100, h / 2), (w - 100, h / 2, w - 68, h / 2)]
    neonStroke(layer, polylineMask(h, w, marks, 5), CYAN, 4, 1.0)
    hudText(layer, "KST//FEED 07  \u25b8  LIVE", (60, 30, 560, 78), CYAN)
    hudText(layer, "SIGNAL 98.4%", (w - 480, 30, w - 150, 78), CYAN)
    dot = np.clip((22 - np.hypot(nx - (w - 110) / h * 2 + w / h, ny - 54 / h * 2 + 1) * h / 2), 0, 1)
    neonStroke(layer, dot, MAGENTA, 6, 1.5)
    hudText(layer, "SECTOR 7  //  DEPTH 0412  //  T+00:00", (60, h - 74, 760, h - 30), MAGENTA)
    hudText(layer, "KESTRUNE", (w - 360, h - 74, w - 60, h - 30), WHITE)
    saveOverlay(path, layer)


def makeSkreenPart(path):
    """Porthole frame for the particle credits: dark dotted surround, neon dial around the middle."""
    h, w = DESIGN_H, DESIGN_W
    layer = emptyLayer(h, w)
    nx, ny = screenCoords(h, w)
    r = np.hypot(nx, ny)
    radius = 0.86
    outside = smoothstep(radius - 0.01, radius + 0.01, r)
    over(layer, INK, outside * 0.9)
    period = 26
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    cellX = (xs % period) - period / 2
    cellY = (ys % period) - period / 2
    dotRadius = 2 + 7 * smoothstep(radius, 1.9, r)
    dots = np.clip(dotRadius - np.hypot(cellX, cellY) + 0.5, 0, 1) * outside
    over(layer, VIOLET, dots * 0.8)
    neonStroke(layer, ringMask(nx, ny, radius, 0.012), MAGENTA, 7, 1.4)
    angle = np.arctan2(ny, nx)
    dashes = (np.mod(angle / (2 * np.pi) * 48, 1.0) < 0.55).astype(np.float32)
    over(layer, CYAN, ringMask(nx, ny, radius - 0.045, 0.012) * dashes * 0.85)
    ticks = (np.mod(angle / (2 * np.pi) * 120 + 0.1, 1.0) < 0.2).astype(np.float32)
    over(layer, CYAN, ringMask(nx, ny, radius + 0.04, 0.035) * ticks * 0.6)
    gap = ringMask(nx, ny, radius + 0.1, 0.01) * (np.abs(np.sin(angle)) > 0.35)
    neonStroke(layer, gap, CYAN, 5, 1.0)
    hudText(layer, "KESTRUNE // CREW", (70, 50, 520, 96), CYAN)
    hudText(layer, "PARTICLE FIELD 01", (w - 520, h - 96, w - 70, h - 50), MAGENTA)
    saveOverlay(path, layer)


def carveMaze(columns, rows, seed):
    """A perfect maze by randomised depth-first search; returns the walls still standing."""
    rng = np.random.default_rng(seed)
    visited = np.zeros((rows, columns), bool)
    right = np.ones((rows, columns), bool)
    down = np.ones((rows, columns), bool)
    stack = [(rows // 2, columns // 2)]
    visited[stack[0]] = True
    while stack:
        r, c = stack[-1]
        options = [(dr, dc) for dr, dc in ((0, 1), (1, 0), (0, -1), (-1, 0))
                   if 0 <= r + dr < rows and 0 <= c + dc < columns and not visited[r + dr, c + dc]]
        if not options:
            stack.pop()
            continue
        dr, dc = options[rng.integers(len(options))]
        nr, nc = r + dr, c + dc
        if dr:
            down[min(r, nr), c] = False
        else:
            right[r, min(c, nc)] = False
        visited[nr, nc] = True
        stack.append((nr, nc))
    return right, down


def makeLabyrinth(path):
    """Glowing maze walls that thicken towards the screen edges, leaving the tunnel's heart clear."""
    h, w = DESIGN_H, DESIGN_W
    columns, rows = 32, 24
    cell = w / columns
    right, down = carveMaze(columns, rows, seed=1729)
    lines = []
    for r in range(rows):
        for c in range(columns):
            x, y = c * cell, r * cell
            if right[r, c] and c < columns - 1:
                lines.append((x + cell, y, x + cell, y + cell))
            if down[r, c] and r < rows - 1:
                lines.append((x, y + cell, x + cell, y + cell))
    lines += [(0, 0, w, 0), (0, h, w, h), (0, 0, 0, h), (w, 0, w, h)]
    walls = polylineMask(h, w, lines, 9)
    nx, ny = screenCoords(h, w)
    reach = smoothstep(0.45, 1.25, np.hypot(nx / SCREEN_ASPECT * 1.1, ny))
    layer = emptyLayer(h, w)
    over(layer, INK, reach * 0.45)
    addGlow(layer, walls * reach, ACID, 10, 1.2)
    over(layer, ACID, walls * reach)
    over(layer, WHITE, walls * reach ** 2 * 0.5)
    saveOverlay(path, layer)


def makeScreen(path):
    """Closing frame over the red particles: dark top and bottom, brackets around the greetings band."""
    h, w = DESIGN_H, DESIGN_W
    layer = emptyLayer(h, w)
    ys = np.mgrid[0:h, 0:w][0].astype(np.float32) / h
    shade = np.maximum(smoothstep(0.3, 0.0, ys), smoothstep(0.7, 1.0, ys))
    over(layer, INK, shade * 0.85)
    nx, ny = screenCoords(h, w)
    over(layer, INK, smoothstep(0.9, 1.7, np.abs(nx) / SCREEN_ASPECT * 1.4 + 0.0 * ny) * 0.6)
    top, bottom = 0.375 * h, 0.595 * h
    span = (0.22 * w, 0.78 * w)
    fade = smoothstep(0.0, 0.12, 0.28 - np.abs(nx / (2 * SCREEN_ASPECT)))
    rules = polylineMask(h, w, [(span[0], top, span[1], top), (span[0], bottom, span[1], bottom)], 5)
    neonStroke(layer, rules * fade, AMBER, 7, 1.5)
    caps = []
    for x in span:
        for y in (top, bottom):
            caps += [(x - 14, y, x, y - 14), (x, y - 14, x + 14, y), (x + 14, y, x, y + 14), (x, y + 14, x - 14, y)]
    neonStroke(layer, polylineMask(h, w, caps, 5), MAGENTA, 5, 1.2)
    neonStroke(layer, cornerBrackets(h, w, (60, 60), 90, 6), AMBER, 6, 1.2)
    hudText(layer, "END OF TRANSMISSION", (w / 2 - 330, h - 150, w / 2 + 330, h - 104), AMBER)
    hudText(layer, "KESTRUNE", (w / 2 - 150, 96, w / 2 + 150, 140), WHITE)
    saveOverlay(path, layer)


def makeTunnehl(path):
    """Tinted vignette with a neon frame over the first tunnel; the middle stays clear."""
    h, w = DESIGN_H, DESIGN_W
    layer = emptyLayer(h, w)
    nx, ny = screenCoords(h, w)
    r = np.hypot(nx / SCREEN_ASPECT * 1.05, ny)
    over(layer, VIOLET, smoothstep(0.5, 1.2, r) * 0.4)
    over(layer, INK, smoothstep(0.8, 1.5, r) * 0.9)
    tint = smoothstep(0.2, 1.0, ny) * smoothstep(0.3, 1.0, r)
    over(layer, MAGENTA, tint * 0.25)
    inset = 48
    frame = polylineMask(h, w, [(inset + 40, inset, w - inset - 40, inset), (inset + 40, h - inset, w - inset - 40, h - inset),
                                (inset, inset + 40, inset, h - inset - 40), (w - inset, inset + 40, w - inset, h - inset - 40),
                                (inset, inset + 40, inset + 40, inset), (w - inset - 40, inset, w - inset, inset + 40),
                                (inset, h - inset - 40, inset + 40, h - inset), (w - inset - 40, h - inset, w - inset, h - inset - 40)], 5)
    neonStroke(layer, frame, CYAN, 8, 1.4)
    neonStroke(layer, cornerBrackets(h, w, (90, 90), 70, 7), MAGENTA, 6, 1.2)
    saveOverlay(path, layer)


def makeSun(path):
    """A bright flare with rays, an anamorphic streak and ghosts; transparent away from it."""
    h, w = DESIGN_H, DESIGN_W
    nx, ny = screenCoords(h, w)
    sx, sy = 0.3, -0.24
    dx, dy = nx - sx, ny - sy
    r = np.hypot(dx, dy)
    angle = np.arctan2(dy, dx)
    rng = np.random.default_rng(77)
    rays = np.zeros_like(r)
    for count, weight in ((7, 0.5), (13, 0.35), (23, 0.25)):
        phase = rng.uniform(0, 2 * np.pi)
        rays += weight * np.clip(np.cos(angle * count + phase), 0, 1) ** 12
    falloff = np.exp(-r / 0.22)
    core = np.exp(-(r / 0.07) ** 2)
    halo = np.exp(-(r / 0.45) ** 2) * 0.55
    streak = np.exp(-(dy / 0.012) ** 2) * np.exp(-(np.abs(dx) / 0.9) ** 1.5) * 0.9
    layer = emptyLayer(h, w)
    over(layer, AMBER, np.clip(halo, 0, 1))
    over(layer, (1.0, 0.85, 0.5), np.clip(rays * falloff * 1.6, 0, 1))
    over(layer, CYAN, np.clip(streak, 0, 1))
    for along, size, colour in ((0.45, 0.05, MAGENTA), (-0.35, 0.12, CYAN), (-0.8, 0.07, ACID), (-1.5, 0.2, VIOLET)):
        gx, gy = sx * along, sy * along
        ghost = np.hypot(nx - gx, ny - gy)
        disc = smoothstep(size, size * 0.8, ghost) * 0.25 + np.exp(-((ghost - size) / 0.008) ** 2) * 0.45
        over(layer, colour, disc)
    over(layer, (1.0, 0.97, 0.9), np.clip(core * 1.2 + falloff * 0.3, 0, 1))
    over(layer, WHITE, np.clip(core * 1.5, 0, 1))
    saveOverlay(path, layer)


def captionLayer(label, name, height, width):
    """A dark glass panel with a neon border, a small label and a big handle."""
    layer = emptyLayer(height, width)
    margin = height * 0.12

    def panelMask(inset, radius):
        return shapeMask(height, width, lambda d, s: d.rounded_rectangle(
            [inset * s, inset * s, (width - inset) * s, (height - inset) * s], radius=int(radius * s), fill=255))

    panel = panelMask(margin, 28)
    addGlow(layer, panel, INK, 18, 1.0)
    over(layer, INK, panel * 0.78)
    border = np.clip(panel - panelMask(margin + 6, 22), 0, 1)
    neonStroke(layer, border, MAGENTA, 8, 1.3)
    small = textMask(label.upper(), height, width, (margin + 50, margin + 30, width * 0.7, margin + 100),
                     font=FONT_MONO, spacing=0.4, align="left")
    neonStroke(layer, small, MAGENTA, 4, 1.2)
    big = textMask(name, height, width, (margin + 110, 200, width - margin - 110, 340))
    neonStroke(layer, big, CYAN, 10, 1.3)
    return layer


CAPTIONS = {"_code.png": ("code", "tarnwick"), "_gfx.png": ("graphics", "ilvara"), "_mzx.png": ("music", "oskelund")}


def makeCaption(path, fileName):
    """Credit caption shown at 30 % x 17 % of the screen: designed at that aspect, stored 512 x 256."""
    label, name = CAPTIONS[fileName]
    aspect = (0.3 * SCREEN_ASPECT) / 0.17
    height = 512
    layer = captionLayer(label, name, height, int(round(height * aspect)))
    savePng(path, resize(layer, 256, 512), "RGBA")


GREETINGS = ["greetings", "Zinc Orchard", "Mothgrid", "Sodium Choir", "Glasswhale", "Umbra Loom", "Cinder Atlas",
             "Ferrowisp", "Neon Barnacle", "Vellum Drift", "Quartz Heron", "Lichen Static", "Orbit Marmalade"]


def makeGreetings(path):
    """Thirteen equal bands, one name each; every band is shown stretched to 40 % x 17 % of the screen."""
    bands = len(GREETINGS)
    width = 1024
    bandAspect = (0.4 * SCREEN_ASPECT) / 0.17
    bandHeight = width / bandAspect
    height = int(round(bandHeight * bands))
    layer = emptyLayer(height, width)
    for k, text in enumerate(GREETINGS):
        y0, y1 = k * height / bands, (k + 1) * height / bands
        inner = (y1 - y0) * 0.2
        box = (width * 0.06, y0 + inner, width * 0.94, y1 - inner)
        mask = textMask(text, height, width, box, font=FONT_BOLD)
        window = np.zeros((height, 1), np.float32)
        window[int(y0 + inner * 0.45):int(y1 - inner * 0.45)] = 1
        colour = MAGENTA if k == 0 else (CYAN, ACID)[k % 2]
        band = emptyLayer(height, width)
        addGlow(band, mask, INK, 9, 1.6)
        neonStroke(band, mask, colour, 7, 1.4)
        band *= window[:, :, None]
        layer = band + layer * (1 - band[:, :, 3:])
    savePng(path, resize(layer, 1024, 512), "RGBA")


def makeParticle(path):
    """Soft white sprite: a hot core and a wide falloff that reaches zero before the border."""
    size = 64
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32)
    r = np.hypot(xs + 0.5 - size / 2, ys + 0.5 - size / 2) / (size / 2 - 1)
    alpha = np.clip(1 - r, 0, 1) ** 2.2 * 0.8 + np.exp(-(r / 0.18) ** 2) * 0.2
    alpha = np.clip(alpha, 0, 1)
    savePng(path, np.stack([alpha, alpha], axis=2), "LA")
