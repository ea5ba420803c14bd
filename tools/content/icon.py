#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes the desktop icon from the production's own logo: its first letter, glow included,
on the dark ink of the demo's palette.

Run from anywhere: /usr/bin/python3 tools/content/icon.py
Writes packaging/kestrune.png (128 x 128) from datas/logo.png.
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LOGO = os.path.join(ROOT, "datas", "logo.png")
ICON = os.path.join(ROOT, "packaging", "kestrune.png")
SIZE = 128
INK = (5, 0, 13, 255)
# The first letter with its glow, as laid out by titles.makeLogo on the 1024 x 512 canvas.
LETTER = (103, 189, 206, 292)


def main():
    logo = Image.open(LOGO).convert("RGBA")
    letter = logo.crop(LETTER).resize((SIZE - 16, SIZE - 16), Image.LANCZOS)
    icon = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    ImageDraw.Draw(icon).rounded_rectangle((0, 0, SIZE - 1, SIZE - 1), radius=SIZE // 6, fill=INK)
    icon.alpha_composite(letter, (8, 8))
    icon.save(ICON, optimize=True)
    print(f"icon.py: wrote {os.path.relpath(ICON, ROOT)}")


if __name__ == "__main__":
    main()
