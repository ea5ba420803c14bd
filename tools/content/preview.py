#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Software preview of the meshes as the scenes frame them, to look at without the engine.

    /usr/bin/python3 tools/content/preview.py OUTPUT_DIR

Renders each scene's meshes with their textures at full brightness (as the white-ambient
lighting of the scenes gives them), a 45 degree perspective, the scene's fog, and marks
triangles seen from behind in magenta when `showBackFaces` is on, so wrong winding shows up.
"""
import os
import sys

import numpy as np
from PIL import Image

import meshes
import models

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def lookAt(eye, target, up):
    f = np.subtract(target, eye).astype(np.float64)
    f /= np.linalg.norm(f)
    s = np.cross(f, up)
    s /= np.linalg.norm(s)
    u = np.cross(s, f)
    view = np.eye(4)
    view[0, :3], view[1, :3], view[2, :3] = s, u, -f
    view[:3, 3] = -view[:3, :3] @ np.asarray(eye, np.float64)
    return view


def loadTexture(name):
    if name is None:
        return None
    return np.asarray(Image.open(os.path.join(ROOT, "datas", name)).convert("RGB"), np.float32) / 255.0


class cPreview:
    def __init__(self, width=640, height=480, fog=None, showBackFaces=False):
        self.width, self.height = width, height
        self.colour = np.zeros((height, width, 3), np.float32)
        self.depth = np.full((height, width), np.inf, np.float32)
        self.fog = fog
        self.showBackFaces = showBackFaces

    def draw(self, meshName, textureName, eye, target, up, model=np.eye(3)):
        positions, texCoords, triangles = meshes.readN3D(os.path.join(ROOT, "datas", meshName))
        texture = loadTexture(textureName)
        view = lookAt(eye, target, up)
        world = positions.astype(np.float64) @ np.asarray(model).T
        cam = world @ view[:3, :3].T + view[:3, 3]
        focal = 1.0 / np.tan(np.radians(45.0) / 2)
        aspect = self.width / self.height
        w = -cam[:, 2]
        sx = (cam[:, 0] * focal / aspect / np.maximum(w, 1e-6) * 0.5 + 0.5) * self.width
        sy = (0.5 - cam[:, 1] * focal / np.maximum(w, 1e-6) * 0.5) * self.height
        for tri in triangles:
            if np.any(w[tri] < 1.0):
                continue
            self.fill(sx[tri], sy[tri], w[tri], texCoords[tri], texture)

    def fill(self, xs, ys, ws, uvs, texture):
        x0, x1 = max(int(np.floor(xs.min())), 0), min(int(np.ceil(xs.max())), self.width - 1)
        y0, y1 = max(int(np.floor(ys.min())), 0), min(int(np.ceil(ys.max())), self.height - 1)
        if x0 > x1 or y0 > y1:
            return
        area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0])
        if abs(area) < 1e-9:
            return
        py, px = np.mgrid[y0:y1 + 1, x0:x1 + 1].astype(np.float64) + 0.5
        b0 = ((xs[1] - px) * (ys[2] - py) - (xs[2] - px) * (ys[1] - py)) / area
        b1 = ((xs[2] - px) * (ys[0] - py) - (xs[0] - px) * (ys[2] - py)) / area
        b2 = 1 - b0 - b1
        inside = (b0 >= 0) & (b1 >= 0) & (b2 >= 0)
        if not inside.any():
            return
        inv = b0 / ws[0] + b1 / ws[1] + b2 / ws[2]
        depth = 1.0 / inv
        region = self.depth[y0:y1 + 1, x0:x1 + 1]
        visible = inside & (depth < region)
        if not visible.any():
            return
        region[visible] = depth[visible]
        if texture is None:
            colour = np.ones((int(visible.sum()), 3), np.float32)
        else:
            u = (b0 * uvs[0, 0] / ws[0] + b1 * uvs[1, 0] / ws[1] + b2 * uvs[2, 0] / ws[2]) * depth
            v = (b0 * uvs[0, 1] / ws[0] + b1 * uvs[1, 1] / ws[1] + b2 * uvs[2, 1] / ws[2]) * depth
            th, tw = texture.shape[:2]
            tx = (np.floor(np.mod(u[visible], 1.0) * tw).astype(int)) % tw
            ty = (np.floor(np.mod(v[visible], 1.0) * th).astype(int)) % th
            colour = texture[ty, tx]
        if self.fog:
            start, end = self.fog
            colour = colour * np.clip((end - depth[visible]) / (end - start), 0, 1)[:, None]
        if self.showBackFaces and area > 0:  # y grows downwards, so front faces have negative area
            colour = colour * 0.3 + np.array([0.7, 0.0, 0.7])
        self.colour[y0:y1 + 1, x0:x1 + 1][visible] = colour

    def save(self, path):
        Image.fromarray((np.clip(self.colour, 0, 1) * 255).astype(np.uint8), "RGB").save(path)


def spin(angleDegrees):
    a = np.radians(angleDegrees)
    return models.rotationAxis((0, 1, 0), a) @ models.rotationAxis((1, 0, 0), a) @ models.rotationAxis((0, 0, 1), a)


SHOTS = {
    "part05_orbit.png": dict(eye=(-288, -291, 111), target=(-26, 56, 20), up=(0, 0, 1),
                             draws=[("ize.N3D", "ski.png", models.rotationAxis((0, 1, 0), np.pi / 2)),
                                    ("Daath.N3D", "tex_final.png", np.eye(3))]),
    "part05_close.png": dict(eye=(150, -133, 33), target=(78, -35, 100), up=(0, 0, 1),
                             draws=[("ize.N3D", "ski.png", models.rotationAxis((0, 1, 0), np.pi / 2)),
                                    ("Daath.N3D", "tex_final.png", np.eye(3))]),
    "part06_spin.png": dict(eye=(-400, 3, 111), target=(-26, 56, 20), up=(0, 0, 1),
                            draws=[("ize.N3D", "eyeski.png", spin(7300)), ("eye.N3D", "eye4.png", spin(7300)),
                                   ("abs.N3D", None, np.eye(3))]),
    "part06_near.png": dict(eye=(-213, 156, 57), target=(45, 30, 13), up=(0, 0, 1),
                            draws=[("ize.N3D", "eyeski.png", spin(8000)), ("eye.N3D", "eye4.png", np.eye(3)),
                                   ("abs.N3D", None, np.eye(3))]),
    "part08_start.png": dict(eye=(440, -482, 170), target=(11, 1, 48), up=(0, 1, 1), fog=(200, 1000),
                             draws=[("pramid1.N3D", "texg.png", np.eye(3)), ("pramid2.N3D", "pyra777.png", np.eye(3))]),
    "part08_mid.png": dict(eye=(80, -482, 168), target=(11, 1.5, 48), up=(0, 1, 1), fog=(200, 1000),
                           draws=[("pramid1.N3D", "texg.png", np.eye(3)), ("pramid2.N3D", "pyra777.png", np.eye(3))]),
    "part08_end.png": dict(eye=(-60, -130, 168), target=(11, 1.5, 48), up=(0, 1, 1), fog=(200, 1000),
                           draws=[("pramid1.N3D", "texg.png", np.eye(3)), ("pramid2.N3D", "pyra777.png", np.eye(3))]),
}


def main(outputDir, showBackFaces=False):
    os.makedirs(outputDir, exist_ok=True)
    for name, shot in SHOTS.items():
        preview = cPreview(fog=shot.get("fog"), showBackFaces=showBackFaces)
        for meshName, textureName, model in shot["draws"]:
            preview.draw(meshName, textureName, shot["eye"], shot["target"], shot["up"], model)
        preview.save(os.path.join(outputDir, name))
        print(f"wrote {os.path.join(outputDir, name)}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: preview.py OUTPUT_DIR [--back-faces]")
    main(sys.argv[1], "--back-faces" in sys.argv[2:])
