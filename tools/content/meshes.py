# SPDX-License-Identifier: MIT
"""The demo's meshes, built from primitives and written in the N3D format.

z is up. Triangles are counter-clockwise seen from outside, since the loader derives
normals from the winding. Every mesh keeps one texture coordinate per vertex; texture
atlases are split into regions (u0, v0, u1, v1), v = 0 being the picture's top row.

The scenes light meshes with white ambient light at full strength, so shading never
shows: form is carried by the textures (see textures.py), and each face family maps
to its own pre-shaded region.
"""
import struct

import numpy as np

TAU = 2.0 * np.pi


def cell(column, row, columns, rows, inset=2.0 / 1024):
    """Region of one cell of a columns x rows atlas grid, inset against filtering bleed."""
    return (column / columns + inset, row / rows + inset, (column + 1) / columns - inset, (row + 1) / rows - inset)


class cMeshBuilder:
    """Accumulates positions, texture coordinates and triangles."""

    def __init__(self, name):
        self.name = name
        self.positions = []
        self.texCoords = []
        self.triangles = []
        self.vertexCount = 0

    def addGrid(self, points, uvs, wrapColumns=False):
        """Adds a rows x columns grid of vertices (R x C x 3 and R x C x 2) as quads.

        The face normal of a cell is d(points)/d(row) x d(points)/d(column).
        """
        rows, columns = points.shape[:2]
        base = self.vertexCount
        self.positions.append(points.reshape(-1, 3))
        self.texCoords.append(uvs.reshape(-1, 2))
        self.vertexCount += rows * columns
        r, c = np.mgrid[0:rows - 1, 0:columns if wrapColumns else columns - 1]
        a = base + r * columns + c
        b = base + (r + 1) * columns + c
        c1 = (c + 1) % columns
        a1 = base + r * columns + c1
        b1 = base + (r + 1) * columns + c1
        self.triangles.append(np.stack([a, b, a1], axis=-1).reshape(-1, 3))
        self.triangles.append(np.stack([a1, b, b1], axis=-1).reshape(-1, 3))

    def addPanel(self, p00, p10, p01, p11, region, tileSize=None):
        """A bilinear patch, counter-clockwise seen from outside when p00 is bottom left and
        p10 bottom right. With `tileSize` the patch is cut into cells of about that size,
        each showing the whole region (a tiling pattern inside an atlas)."""
        p00, p10, p01, p11 = (np.asarray(p, np.float64) for p in (p00, p10, p01, p11))
        width = max(np.linalg.norm(p10 - p00), np.linalg.norm(p11 - p01))
        height = max(np.linalg.norm(p01 - p00), np.linalg.norm(p11 - p10))
        tilesU = max(1, int(round(width / tileSize))) if tileSize else 1
        tilesV = max(1, int(round(height / tileSize))) if tileSize else 1
        u0, v0, u1, v1 = region
        for i in range(tilesV):
            for j in range(tilesU):
                s = np.array([j, j + 1]) / tilesU
                t = np.array([i, i + 1]) / tilesV
                corners = [[(1 - ss) * (1 - tt) * p00 + ss * (1 - tt) * p10 + (1 - ss) * tt * p01 + ss * tt * p11
                            for tt in t] for ss in s]
                uv = np.array([[(u0, v1), (u0, v0)], [(u1, v1), (u1, v0)]])
                self.addGrid(np.array(corners), uv)

    def addBox(self, lo, hi, regionFor, tileSize=None, top=True, bottom=False, topInset=0.0):
        """Axis-aligned box (a frustum when `topInset` > 0); `regionFor(normal)` picks each face's region."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        t = topInset
        b00, b10, b11, b01 = (x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)
        t00, t10, t11, t01 = (x0 + t, y0 + t, z1), (x1 - t, y0 + t, z1), (x1 - t, y1 - t, z1), (x0 + t, y1 - t, z1)
        faces = [((0, -1, 0), b00, b10, t00, t10), ((1, 0, 0), b10, b11, t10, t11),
                 ((0, 1, 0), b11, b01, t11, t01), ((-1, 0, 0), b01, b00, t01, t00)]
        if top:
            faces.append(((0, 0, 1), t00, t10, t01, t11))
        if bottom:
            faces.append(((0, 0, -1), b01, b11, b00, b10))
        for normal, p00, p10, p01, p11 in faces:
            self.addPanel(p00, p10, p01, p11, regionFor(normal), tileSize)

    def addRevolved(self, profile, segments, region, centre=(0, 0, 0), repeats=1, phase=0.0):
        """Surface of revolution about the z axis through `centre`; `profile` is a list of
        (radius, z) from bottom to top. v runs down the profile; u runs around and back
        `repeats` times (mirrored, so a region can wrap a wide surface without a seam)."""
        profile = np.asarray(profile, np.float64)
        angles = phase + np.linspace(0, TAU, segments + 1)
        lengths = np.concatenate([[0], np.cumsum(np.hypot(*np.diff(profile, axis=0).T))])
        along = lengths / max(lengths[-1], 1e-9)
        radius, height = profile[:, 0][None, :], profile[:, 1][None, :]
        points = np.stack([np.cos(angles)[:, None] * radius, np.sin(angles)[:, None] * radius,
                           np.broadcast_to(height, (segments + 1, len(profile)))], axis=-1) + np.asarray(centre)
        u0, v0, u1, v1 = region
        uu = np.linspace(0, repeats, segments + 1)[:, None]
        uv = np.stack(np.broadcast_arrays(u0 + (u1 - u0) * np.abs(((uu + 1) % 2) - 1),
                                          v1 - (v1 - v0) * along[None, :]), axis=-1)
        self.addGrid(points, uv)

    def addSphere(self, centre, radius, rings, segments, region, stretch=(1, 1, 1)):
        """Latitude-longitude sphere; v runs from the north pole (region top) to the south pole."""
        theta = np.linspace(0, np.pi, rings + 1)
        profile = np.stack([np.sin(theta) * radius, -np.cos(theta) * radius], axis=1)
        start = len(self.positions)
        self.addRevolved(profile, segments, region, centre)
        if stretch != (1, 1, 1):
            self.positions[start] = (self.positions[start] - centre) * np.asarray(stretch) + centre

    def addSweep(self, path, profile, region, closed=False, repeatsU=1.0):
        """A tube along `path` (N x 3) with a cross-section `profile` (K x 2, counter-clockwise,
        closed by repeating the first point last). Frames are parallel-transported; on a closed
        path the residual twist is spread along it. u follows the path, v the profile."""
        path = np.asarray(path, np.float64)
        count = len(path)
        tangent = np.gradient(path, axis=0)
        if closed:
            tangent = np.roll(path, -1, axis=0) - np.roll(path, 1, axis=0)
        tangent /= np.linalg.norm(tangent, axis=1)[:, None]
        seed = np.cross(tangent[0], (0, 0, 1) if abs(tangent[0][2]) < 0.9 else (1, 0, 0))
        normals = [seed / np.linalg.norm(seed)]
        for k in range(1, count):
            n = normals[-1] - tangent[k] * np.dot(normals[-1], tangent[k])
            normals.append(n / np.linalg.norm(n))
        normals = np.array(normals)
        if closed:
            nEnd = normals[-1] - tangent[0] * np.dot(normals[-1], tangent[0])
            nEnd /= np.linalg.norm(nEnd)
            twist = np.arctan2(np.dot(np.cross(nEnd, normals[0]), tangent[0]), np.dot(nEnd, normals[0]))
            angle = twist * np.arange(count) / count
            binormals = np.cross(tangent, normals)
            normals = normals * np.cos(angle)[:, None] + binormals * np.sin(angle)[:, None]
        binormals = np.cross(tangent, normals)
        profile = np.asarray(profile, np.float64)
        points = (path[None, :, :] + profile[:, 0][:, None, None] * normals[None, :, :]
                  + profile[:, 1][:, None, None] * binormals[None, :, :])
        if closed:
            points = np.concatenate([points, points[:, :1]], axis=1)
        columns = points.shape[1]
        u0, v0, u1, v1 = region
        perimeter = np.concatenate([[0], np.cumsum(np.hypot(*np.diff(profile, axis=0).T))])
        vv = v0 + (v1 - v0) * perimeter / max(perimeter[-1], 1e-9)
        uu = u0 + (u1 - u0) * np.linspace(0, repeatsU, columns)
        uv = np.stack(np.broadcast_arrays(uu[None, :], vv[:, None]), axis=-1)
        self.addGrid(points, uv)

    def addStrut(self, a, b, radius, sides, region):
        a, b = np.asarray(a, np.float64), np.asarray(b, np.float64)
        path = np.array([a, b])
        angles = np.linspace(0, TAU, sides + 1)
        self.addSweep(path, np.stack([np.cos(angles), np.sin(angles)], axis=1) * radius, region)

    def arrays(self):
        positions = np.concatenate(self.positions).astype(np.float32)
        texCoords = np.concatenate(self.texCoords).astype(np.float32)
        triangles = np.concatenate(self.triangles).astype(np.uint32)
        return positions, texCoords, triangles

    def write(self, path):
        positions, texCoords, triangles = self.arrays()
        if triangles.size and int(triangles.max()) >= len(positions):
            raise ValueError(f"{path}: triangle index out of range")
        with open(path, "wb") as out:
            out.write(b"N3D\0")
            out.write(struct.pack("<fi", 1.0, 0))
            out.write(self.name.encode("ascii") + b"\0")
            out.write(struct.pack("<I", len(positions)))
            out.write(positions.astype("<f4").tobytes())
            out.write(struct.pack("<I", len(texCoords)))
            out.write(texCoords.astype("<f4").tobytes())
            out.write(struct.pack("<I", len(triangles)))
            out.write(triangles.astype("<u4").tobytes())


def readN3D(path):
    """Parses an N3D file; returns (positions, texCoords, triangles) or raises ValueError."""
    data = open(path, "rb").read()
    at = data.index(b"\0") + 1 + 8
    at = data.index(b"\0", at) + 1

    def take(fmt, count):
        nonlocal at
        size = np.dtype("<" + fmt).itemsize * count
        if at + size > len(data):
            raise ValueError(f"{path}: file ends inside the {fmt} block at byte {at}")
        values = np.frombuffer(data, "<" + fmt, count, at)
        at += size
        return values

    vertices = int(take("u4", 1)[0])
    positions = take("f4", 3 * vertices).reshape(-1, 3)
    coords = int(take("u4", 1)[0])
    texCoords = take("f4", 2 * coords).reshape(-1, 2)
    faces = int(take("u4", 1)[0])
    triangles = take("u4", 3 * faces).reshape(-1, 3)
    return positions, texCoords, triangles
