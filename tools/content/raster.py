# SPDX-License-Identifier: MIT
"""Float image helpers shared by every picture generator.

Images are numpy float32 arrays in 0..1. Layers are composited in premultiplied RGBA
(H x W x 4) so glows and translucent panels add up correctly; `savePng` converts to
straight alpha and enforces the texture rules the demo's loader relies on.
"""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
FONT_MONO = os.path.join(FONT_DIR, "DejaVuSansMono-Bold.ttf")

SUPERSAMPLE = 4

# Neon palette used across the production.
MAGENTA = (1.0, 0.16, 0.72)
CYAN = (0.12, 0.92, 1.0)
ACID = (0.66, 1.0, 0.12)
VIOLET = (0.36, 0.08, 0.62)
AMBER = (1.0, 0.66, 0.16)
WHITE = (1.0, 1.0, 1.0)
INK = (0.02, 0.0, 0.05)


def emptyLayer(height, width):
    return np.zeros((height, width, 4), np.float32)


def gaussianBlur(img, sigma, wrap=False):
    """Gaussian blur through the FFT; `wrap` keeps tileable textures seamless."""
    if sigma <= 0:
        return img.copy()
    pad = 0 if wrap else int(3 * sigma) + 2
    flat = img if img.ndim == 3 else img[:, :, None]
    work = np.pad(flat, ((pad, pad), (pad, pad), (0, 0))) if pad else flat
    h, w = work.shape[:2]
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.rfftfreq(w)[None, :]
    kernel = np.exp(-2.0 * (np.pi * sigma) ** 2 * (fx * fx + fy * fy))
    out = np.empty_like(work)
    for c in range(work.shape[2]):
        out[:, :, c] = np.fft.irfft2(np.fft.rfft2(work[:, :, c]) * kernel, s=(h, w))
    if pad:
        out = out[pad:-pad, pad:-pad]
    out = out.astype(np.float32)
    return out if img.ndim == 3 else out[:, :, 0]


def periodicNoise(height, width, wavelength, seed, octaves=1):
    """Band-limited noise that tiles in both directions, normalised to 0..1."""
    rng = np.random.default_rng(seed)
    total = np.zeros((height, width), np.float32)
    amplitude = 1.0
    for _ in range(octaves):
        white = rng.standard_normal((height, width)).astype(np.float32)
        layer = gaussianBlur(white, wavelength / 4.0, wrap=True)
        layer /= max(float(np.abs(layer).max()), 1e-6)
        total += amplitude * layer
        amplitude *= 0.5
        wavelength *= 0.5
    total -= total.min()
    return total / max(float(total.max()), 1e-6)


def shapeMask(height, width, paint, supersample=SUPERSAMPLE):
    """Anti-aliased coverage mask: `paint(draw, scale)` draws in output pixel units times scale."""
    big = Image.new("L", (width * supersample, height * supersample), 0)
    paint(ImageDraw.Draw(big), supersample)
    small = big.resize((width, height), Image.BOX)
    return np.asarray(small, np.float32) / 255.0


def textMask(text, height, width, box, font=FONT_BOLD, spacing=0.0, align="centre"):
    """Coverage of `text` fitted into box (x0, y0, x1, y1), centred there or set flush left."""
    face = ImageFont.truetype(font, 200)
    advance = [face.getlength(ch) for ch in text]
    gap = spacing * 200
    totalWidth = sum(advance) + gap * (len(text) - 1)
    ascent, descent = face.getmetrics()
    strip = Image.new("L", (int(totalWidth) + 40, ascent + descent + 40), 0)
    draw = ImageDraw.Draw(strip)
    x = 20.0
    for ch, adv in zip(text, advance):
        draw.text((x, 20), ch, font=face, fill=255)
        x += adv + gap
    left, top, right, bottom = strip.getbbox()
    strip = strip.crop((left, top, right, bottom))
    stripW = strip.width
    x0, y0, x1, y1 = box
    scale = min((x1 - x0) / stripW, (y1 - y0) / strip.height)
    outW = max(1, int(round(stripW * scale)))
    outH = max(1, int(round(strip.height * scale)))
    glyphs = np.asarray(strip.resize((outW, outH), Image.LANCZOS), np.float32) / 255.0
    mask = np.zeros((height, width), np.float32)
    ox = int(round(x0 if align == "left" else (x0 + x1 - outW) / 2))
    oy = int(round((y0 + y1 - outH) / 2))
    mask[oy:oy + outH, ox:ox + outW] = np.clip(glyphs, 0, 1)
    return mask


def over(layer, colour, alpha):
    """Composites a flat colour with per-pixel `alpha` (H x W) over a premultiplied layer."""
    a = np.clip(alpha, 0.0, 1.0)[:, :, None]
    src = np.concatenate([np.asarray(colour, np.float32)[None, None, :] * a, a], axis=2)
    layer *= 1.0 - a
    layer += src


def overImage(layer, rgb, alpha):
    """Composites a per-pixel colour image (H x W x 3) with `alpha` over a premultiplied layer."""
    a = np.clip(alpha, 0.0, 1.0)[:, :, None]
    layer *= 1.0 - a
    layer[:, :, :3] += rgb * a
    layer[:, :, 3:] += a


def addGlow(layer, mask, colour, sigma, strength):
    """A soft halo of `colour` around `mask`, composited under what follows."""
    over(layer, colour, np.clip(gaussianBlur(mask, sigma) * strength, 0, 1))


def neonStroke(layer, mask, colour, glowSigma=6.0, glowStrength=1.6, core=WHITE):
    """The house style for lines and letters: coloured halo, coloured body, hot white core."""
    addGlow(layer, mask, colour, glowSigma, glowStrength)
    over(layer, colour, mask)
    inner = np.clip(mask - gaussianBlur(1.0 - mask, 1.2) * 2.5, 0, 1)
    over(layer, core, inner * 0.8)


def unpremultiply(layer):
    """Straight-alpha RGBA; fully transparent texels take the colour of nearby ink so that
    bilinear filtering and mip-maps do not pull dark fringes into the edges."""
    alpha = layer[:, :, 3]
    rgb = layer[:, :, :3] / np.maximum(alpha, 1e-6)[:, :, None]
    spread = gaussianBlur(layer, 6.0)
    spreadRgb = spread[:, :, :3] / np.maximum(spread[:, :, 3], 1e-6)[:, :, None]
    weak = (alpha < 0.02)[:, :, None]
    rgb = np.where(weak, spreadRgb, rgb)
    return np.concatenate([np.clip(rgb, 0, 1), alpha[:, :, None]], axis=2)


def isPowerOfTwo(n):
    return n > 0 and n & (n - 1) == 0


def savePng(path, image, mode):
    """Writes an 8-bit PNG of colour type grey, grey+alpha, RGB or RGBA.

    RGBA and LA input is premultiplied (as composited here) and is stored straight.
    Sides must be powers of two so the row length in bytes stays a multiple of 4.
    """
    height, width = image.shape[:2]
    if not (isPowerOfTwo(width) and isPowerOfTwo(height)):
        raise ValueError(f"{path}: sides {width}x{height} are not powers of two")
    if mode in ("RGBA", "LA"):
        image = unpremultiply(image if mode == "RGBA" else
                              np.concatenate([image[:, :, :1]] * 3 + [image[:, :, 1:2]], axis=2))
        if mode == "LA":
            image = image[:, :, [0, 3]]
    data = np.clip(np.round(image * 255.0), 0, 255).astype(np.uint8)
    components = {"L": 1, "LA": 2, "RGB": 3, "RGBA": 4}[mode]
    if (width * components) % 4:
        raise ValueError(f"{path}: a row of {width} texels is not a multiple of 4 bytes")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(data if components > 1 else data.reshape(height, width), mode).save(
        path, optimize=False, compress_level=9)


def resize(image, height, width):
    """Resamples a float image (any channel count) with a high-quality filter."""
    channels = image.shape[2] if image.ndim == 3 else 1
    planes = image.reshape(image.shape[0], image.shape[1], channels)
    out = np.stack([np.asarray(Image.fromarray(planes[:, :, c], "F").resize((width, height), Image.LANCZOS))
                    for c in range(channels)], axis=2)
    out = np.clip(out, 0.0, None).astype(np.float32)
    return out if image.ndim == 3 else out[:, :, 0]


def screenCoords(height, width):
    """Normalised coordinates with the origin in the middle: x in -aspect..aspect, y in -1..1."""
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    ny = (ys + 0.5) / height * 2.0 - 1.0
    nx = ((xs + 0.5) / width * 2.0 - 1.0) * (width / height)
    return nx, ny


def hsvToRgb(h, s, v):
    """Vectorised HSV to RGB, hue in turns (0..1 wraps)."""
    h = np.mod(h, 1.0) * 6.0
    i = np.floor(h).astype(np.int32) % 6
    f = h - np.floor(h)
    p = v * (1 - s)
    q = v * (1 - s * f)
    t = v * (1 - s * (1 - f))
    table = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)]
    out = np.zeros(h.shape + (3,), np.float32)
    for k, (r, g, b) in enumerate(table):
        sel = i == k
        out[sel, 0] = r[sel] if np.ndim(r) else r
        out[sel, 1] = g[sel] if np.ndim(g) else g
        out[sel, 2] = b[sel] if np.ndim(b) else b
    return out
