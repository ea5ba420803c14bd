# SPDX-License-Identifier: MIT
"""Geometry of each mesh and the texture layout it expects (textures.py paints to match)."""
import numpy as np

from meshes import TAU, cMeshBuilder, cell

FULL = (0.0, 0.0, 1.0, 1.0)

# tex_final.png (1024 x 512): one lat-long orb, one strut wrap, one stone strip.
DAATH_ORB = (0.002, 0.004, 0.498, 0.996)
DAATH_STRUT = (0.502, 0.004, 0.748, 0.996)
DAATH_STONE = (0.752, 0.004, 0.998, 0.996)

# ski.png / eyeski.png (1024 x 256): the whole width wraps along a ring; rows by face.
IZE_OUTER = (0.0, 0.004, 1.0, 0.496)
IZE_INNER = (0.0, 0.504, 1.0, 0.696)
IZE_SIDE = (0.0, 0.704, 1.0, 0.996)

# texg.png and pyra777.png (1024 x 512): a 4 x 2 grid of 256 x 256 cells; the top row holds
# the same surface pre-shaded for faces turned +x, -y, +y, -x.
WALL_CELLS = {(1, 0): 0, (0, -1): 1, (0, 1): 2, (-1, 0): 3}
TEXG_TOP, TEXG_TEMPLE, TEXG_STAIR, TEXG_ROOF = cell(0, 1, 4, 2), cell(1, 1, 4, 2), cell(2, 1, 4, 2), cell(3, 1, 4, 2)
PYRA_GROUND, PYRA_CAP, PYRA_GROUND_LIT = cell(0, 1, 4, 2), cell(1, 1, 4, 2), cell(3, 1, 4, 2)


def byDirection(top, bottom=None):
    """Region picker: upward faces get `top`, the others the wall cell of their main direction."""
    def pick(normal):
        nx, ny, nz = normal
        if nz > 0.7:
            return top
        if nz < -0.7 and bottom:
            return bottom
        key = (int(np.sign(nx)), 0) if abs(nx) >= abs(ny) else (0, int(np.sign(ny)))
        return cell(WALL_CELLS[key], 0, 4, 2)
    return pick


def rotationZ(quarterTurns):
    c, s = np.round(np.cos(quarterTurns * TAU / 4)), np.round(np.sin(quarterTurns * TAU / 4))
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def rotationAxis(axis, angle):
    axis = np.asarray(axis, np.float64) / np.linalg.norm(axis)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + np.sin(angle) * k + (1 - np.cos(angle)) * k @ k


def faceNormal(p00, p10, p01):
    n = np.cross(np.subtract(p10, p00), np.subtract(p01, p00))
    return n / np.linalg.norm(n)


def addPicked(mesh, corners, pick, tileSize=None, rotation=np.eye(3)):
    """A panel whose region follows its (rotated) facing."""
    p00, p10, p01, p11 = (rotation @ np.asarray(p, np.float64) for p in corners)
    mesh.addPanel(p00, p10, p01, p11, pick(faceNormal(p00, p10, p01)), tileSize)


def addPyramid(mesh, centre, half, height, pick, rotation=np.eye(3)):
    """Four triangular faces (degenerate panels) meeting at the apex; no base."""
    cx, cy, cz = centre
    apex = (cx, cy, cz + height)
    corners = [(cx - half, cy - half, cz), (cx + half, cy - half, cz), (cx + half, cy + half, cz), (cx - half, cy + half, cz)]
    for k in range(4):
        a, b = corners[k], corners[(k + 1) % 4]
        addPicked(mesh, (a, b, apex, apex), pick, rotation=rotation)


# ---------------------------------------------------------------------------------------
# cube.N3D: unit cube, hard edges, the whole texture on every face.

def makeCube(path):
    mesh = cMeshBuilder("cube")
    mesh.addBox((-0.5, -0.5, -0.5), (0.5, 0.5, 0.5), lambda normal: FULL, bottom=True)
    mesh.write(path)


# ---------------------------------------------------------------------------------------
# Daath.N3D: a geodesic cage of orbs and struts around an empty heart (where ize.N3D
# floats), crowned by a spire, standing on a stepped pedestal, circled by two orbits.

CAGE_RADIUS = 115.0
# The point the flight's camera turns to in its last seconds and rests on.
DAATH_BEACON = (78.78, -35.0, 100.0)


def geodesicCage():
    """Nodes and edges of a once-subdivided icosahedron with one vertex straight up."""
    phi = (1 + 5 ** 0.5) / 2
    base = np.array([(-1, phi, 0), (1, phi, 0), (-1, -phi, 0), (1, -phi, 0), (0, -1, phi), (0, 1, phi),
                     (0, -1, -phi), (0, 1, -phi), (phi, 0, -1), (phi, 0, 1), (-phi, 0, -1), (-phi, 0, 1)], np.float64)
    base /= np.linalg.norm(base, axis=1)[:, None]
    up = base[5]
    axis = np.cross(up, (0, 0, 1))
    base = base @ rotationAxis(axis, np.arccos(up[2])).T
    edges = [(i, j) for i in range(12) for j in range(i + 1, 12) if np.dot(base[i], base[j]) > 0.4]
    faces = [(i, j, k) for i, j in edges for k in range(j + 1, 12) if (i, k) in edges and (j, k) in edges]
    nodes = list(base)
    middle = {}
    for i, j in edges:
        m = base[i] + base[j]
        middle[(i, j)] = len(nodes)
        nodes.append(m / np.linalg.norm(m))
    links = []
    for i, j in edges:
        links += [(i, middle[(i, j)]), (middle[(i, j)], j)]
    for i, j, k in faces:
        a, b, c = middle[(i, j)], middle[(j, k)], middle[(i, k)]
        links += [(a, b), (b, c), (c, a)]
    return np.array(nodes) * CAGE_RADIUS, links


def makeDaath(path):
    mesh = cMeshBuilder("Daath")
    nodes, links = geodesicCage()
    for index, node in enumerate(nodes):
        major = index < 12
        mesh.addSphere(node, 10.0 if major else 6.0, 12 if major else 8, 16 if major else 12, DAATH_ORB)
    for i, j in links:
        mesh.addStrut(nodes[i], nodes[j], 2.0, 6, DAATH_STRUT)
    mesh.addRevolved([(6.0, CAGE_RADIUS + 8), (4.0, 160.0), (1.2, 196.0), (0.01, 205.0)], 12, DAATH_STRUT)
    mesh.addSphere((0, 0, 168.0), 7.0, 10, 14, DAATH_ORB)
    bottom = -CAGE_RADIUS - 8
    steps = [(12.0, -150.0), (52.0, -158.0), (82.0, -166.0), (112.0, -174.0)]
    mesh.addRevolved([(12.0, -150.0), (12.0, bottom)], 16, DAATH_STONE, repeats=2)
    for (inner, top), (outer, low) in zip(steps, steps[1:]):
        mesh.addRevolved([(outer, top), (inner, top)], 48, DAATH_STONE, repeats=6)
        mesh.addRevolved([(outer, low), (outer, top)], 64, DAATH_STONE, repeats=12)
    for tilt in (rotationAxis((1, 0, 0), 0.42), rotationAxis((0, 1, 0), -0.42)):
        angles = np.linspace(0, TAU, 144, endpoint=False)
        ring = np.stack([np.cos(angles), np.sin(angles), np.zeros_like(angles)], axis=1) * 152.0
        profile = np.stack([np.cos(np.linspace(0, TAU, 9)), np.sin(np.linspace(0, TAU, 9))], axis=1) * 2.2
        mesh.addSweep(ring @ tilt.T, profile, DAATH_STRUT, closed=True, repeatsU=1.0)
    # A beacon tethered off the cage's shoulder, where the flight's camera comes to rest.
    beacon = np.array(DAATH_BEACON)
    anchor = min(nodes, key=lambda node: np.linalg.norm(node - beacon))
    mesh.addStrut(anchor, beacon, 2.0, 6, DAATH_STRUT)
    mesh.addSphere(beacon, 12.0, 12, 16, DAATH_ORB)
    angles = np.linspace(0, TAU, 72, endpoint=False)
    halo = np.stack([np.cos(angles), np.sin(angles), np.zeros_like(angles)], axis=1) * 24.0
    profile = np.stack([np.cos(np.linspace(0, TAU, 9)), np.sin(np.linspace(0, TAU, 9))], axis=1) * 1.6
    mesh.addSweep(halo @ rotationAxis((1, 0, 0), 1.1).T + beacon, profile, DAATH_STRUT, closed=True, repeatsU=1.0)
    mesh.write(path)


# ---------------------------------------------------------------------------------------
# ize.N3D: an armillary of three flat bands, nested, on three axes.

def addBand(mesh, radius, width, thickness, segments, rotation, repeats):
    """A flat ring of rectangular section around the rotated z axis, hard-edged."""
    phi = np.linspace(0, TAU, segments + 1)
    radial = np.stack([np.cos(phi), np.sin(phi), np.zeros_like(phi)], axis=1)
    up = np.array([0, 0, 1.0])
    u = np.linspace(0, repeats, segments + 1)
    outer, inner = radius + thickness / 2, radius - thickness / 2
    faces = [  # columns run so that d(row) x d(column) faces outwards
        ([(outer, -width / 2), (outer, width / 2)], IZE_OUTER),
        ([(inner, width / 2), (inner, -width / 2)], IZE_INNER),
        ([(outer, width / 2), (inner, width / 2)], IZE_SIDE),
        ([(inner, -width / 2), (outer, -width / 2)], IZE_SIDE),
    ]
    for section, (u0, v0, u1, v1) in faces:
        points = np.stack([radial * r + up * z for r, z in section], axis=1) @ rotation.T
        uv = np.stack(np.broadcast_arrays(u[:, None], np.array([v1, v0])[None, :]), axis=-1)
        mesh.addGrid(points, uv)


def makeIze(path):
    mesh = cMeshBuilder("ize")
    bands = [(72.0, 13.0, 4.0, np.eye(3)), (61.0, 11.0, 3.5, rotationAxis((1, 0, 0), np.pi / 2)),
             (50.0, 9.0, 3.0, rotationAxis((0, 1, 0), np.pi / 2) @ rotationAxis((1, 0, 0), np.pi / 4))]
    for radius, width, thickness, rotation in bands:
        addBand(mesh, radius, width, thickness, 128, rotation, max(1, round(TAU * radius / 112)))
    mesh.write(path)


# ---------------------------------------------------------------------------------------
# eye.N3D: an eyeball looking along +x, mapped azimuthally: the texture's centre is the
# pupil, its inscribed circle the back of the eye.

EYE_RADIUS = 30.0


def makeEye(path):
    mesh = cMeshBuilder("eye")
    rings, segments = 40, 64
    theta = np.linspace(0, np.pi, rings + 1)[:, None]
    phi = np.linspace(0, TAU, segments, endpoint=False)[None, :]
    bulge = 1.0 + 0.08 * np.clip(1 - theta / 0.5, 0, 1) ** 2
    direction = np.stack(np.broadcast_arrays(np.cos(theta), np.sin(theta) * np.cos(phi), np.sin(theta) * np.sin(phi)), axis=-1)
    points = direction * (EYE_RADIUS * bulge)[:, :, None]
    rho = 0.5 * theta / np.pi
    uv = np.stack(np.broadcast_arrays(0.5 + rho * np.cos(phi), 0.5 - rho * np.sin(phi)), axis=-1)
    mesh.addGrid(points, uv, wrapColumns=True)
    mesh.write(path)


# ---------------------------------------------------------------------------------------
# abs.N3D: a (2, 5) torus knot drawn untextured around the spinning pair.

def makeAbs(path):
    mesh = cMeshBuilder("abs")
    t = np.linspace(0, TAU, 720, endpoint=False)
    p, q, major, minor = 2, 5, 124.0, 26.0
    r = major + minor * np.cos(q * t)
    curve = np.stack([r * np.cos(p * t), r * np.sin(p * t), minor * 1.3 * np.sin(q * t)], axis=1)
    ring = np.linspace(0, TAU, 9)
    mesh.addSweep(curve, np.stack([np.cos(ring), np.sin(ring)], axis=1) * 3.0, FULL, closed=True)
    mesh.write(path)


# ---------------------------------------------------------------------------------------
# pramid1.N3D: a stepped temple pyramid with stairs on every side and a shrine on top.

TIER_HEIGHT = 16.0
TIERS = 7
STAIR_HALF = 10.0


def addStairs(mesh, rotation):
    """A flight up the -y face (then turned by `rotation`), offset from the terraces so no
    tread lies in a terrace plane."""
    steps = 27
    fronts = np.linspace(-106.0, -30.0, steps + 1)
    back = -20.0
    pick = lambda normal: TEXG_STAIR
    low = 0.0
    for s in range(steps):
        high = 2.0 + 4.0 * s
        front, nextFront = fronts[s], fronts[s + 1]
        w = STAIR_HALF
        addPicked(mesh, ((-w, front, low), (w, front, low), (-w, front, high), (w, front, high)), pick, rotation=rotation)
        addPicked(mesh, ((-w, front, high), (w, front, high), (-w, nextFront, high), (w, nextFront, high)), pick,
                  rotation=rotation)
        addPicked(mesh, ((w, front, low), (w, back, low), (w, front, high), (w, back, high)), pick, rotation=rotation)
        addPicked(mesh, ((-w, back, low), (-w, front, low), (-w, back, high), (-w, front, high)), pick, rotation=rotation)
        low = high


def makePyramid1(path):
    mesh = cMeshBuilder("pramid1")
    walls = byDirection(TEXG_TOP)
    for k in range(TIERS):
        half = 100.0 - 12.0 * k
        mesh.addBox((-half, -half, TIER_HEIGHT * k), (half, half, TIER_HEIGHT * (k + 1)), walls,
                    tileSize=TIER_HEIGHT, topInset=2.5)
    for turn in range(4):
        addStairs(mesh, rotationZ(turn))
    summit = TIER_HEIGHT * TIERS
    mesh.addBox((-16, -16, summit), (16, 16, summit + 20), lambda normal: TEXG_TEMPLE, tileSize=20, top=False)
    mesh.addBox((-19, -19, summit + 20), (19, 19, summit + 26), lambda normal: TEXG_ROOF, tileSize=19, topInset=5)
    addPyramid(mesh, (0, 0, summit + 26), 14, 16, lambda normal: TEXG_ROOF)
    mesh.write(path)


# ---------------------------------------------------------------------------------------
# pramid2.N3D: the plain around it: a neon-gridded floor, a ring of obelisks and a field
# of lesser pyramids fading into the fog.

def addObelisk(mesh, x, y, height, pick):
    half = 6.0
    mesh.addBox((x - half, y - half, 0), (x + half, y + half, height), pick, tileSize=12, top=False, topInset=1.5)
    addPyramid(mesh, (x, y, height), half - 1.5, 9, lambda normal: PYRA_CAP)


def makePyramid2(path):
    mesh = cMeshBuilder("pramid2")
    tile, extent = 40.0, 20
    for i in range(-extent, extent):
        for j in range(-extent, extent):
            x0, y0 = i * tile, j * tile
            region = PYRA_GROUND_LIT if (i % 5 == 0 and j % 5 == 0) else PYRA_GROUND
            mesh.addPanel((x0, y0, 0), (x0 + tile, y0, 0), (x0, y0 + tile, 0), (x0 + tile, y0 + tile, 0), region)
    walls = byDirection(PYRA_CAP)
    for k in range(8):
        angle = TAU * (k + 0.5) / 8
        addObelisk(mesh, 250 * np.cos(angle), 250 * np.sin(angle), 96.0, walls)
    for k in range(4):
        angle = TAU * k / 4 + TAU / 8
        addPyramid(mesh, (165 * np.cos(angle), 165 * np.sin(angle), 0), 24, 30, walls)
    rng = np.random.default_rng(2701)
    placed = []
    while len(placed) < 14:
        radius, angle = rng.uniform(380, 720), rng.uniform(0, TAU)
        half = rng.uniform(28, 55)
        x, y = radius * np.cos(angle), radius * np.sin(angle)
        if all(np.hypot(x - px, y - py) > (half + ph) * 1.6 for px, py, ph in placed):
            addPyramid(mesh, (x, y, 0), half, half * 1.1, walls)
            placed.append((x, y, half))
    mesh.write(path)
