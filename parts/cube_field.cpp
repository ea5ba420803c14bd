#include "parts/cube_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/report.h"
#include "engine/demo.h"
#include "engine/platform.h"
#include "math/random.h"
#include "parts/mesh_flight.h"
#include "resources/mesh.h"

namespace {
// Absolute demo milliseconds; the first key lies before the part starts.
constexpr cKeyRow cameraKeys[] = {
    {35055, -10, 30, -20}, {36000, 6, 30, -20}, {40000, 6, 20, -20}, {42000, 30, 15, -20}, {44000, -10, 30, -20},
};
constexpr float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float lightDirection[4] = {1.0f, 1.0f, 1.0f, 0.0f};
constexpr float fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float fogStart = 5.0f;
constexpr float fogEnd = 100.0f;
constexpr float spacing = 2.0f;
constexpr float cubeWidth = 1.2f;
constexpr int spectrumSize = 1024;
// The field repeats the mesh once per cube; past this many vertices it is left out.
constexpr std::size_t maxFieldVertices = std::size_t{1} << 22;

using cEdge = std::array<float, 6>;

cEdge edge(const cVector3& from, const cVector3& to) { return {from.x, from.y, from.z, to.x, to.y, to.z}; }

// +1 when the mesh is closed with its triangles counter-clockwise seen from outside, -1 when
// closed and clockwise, 0 when it has an open or inconsistently wound edge. Edges are
// compared by position, since a cube with hard edges repeats its corners.
int closedMeshOrientation(const cMesh& mesh)
{
    for (std::uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const cVector3& p = mesh.positions[v];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
    }
    std::vector<cEdge> edges;
    edges.reserve(3 * static_cast<std::size_t>(mesh.triangleCount));
    double volume = 0.0;
    for (std::uint32_t k = 0; k < mesh.triangleCount; ++k) {
        const cVector3& a = mesh.positions[mesh.indices[3 * k]];
        const cVector3& b = mesh.positions[mesh.indices[3 * k + 1]];
        const cVector3& c = mesh.positions[mesh.indices[3 * k + 2]];
        edges.push_back(edge(a, b));
        edges.push_back(edge(b, c));
        edges.push_back(edge(c, a));
        const cVector3 n = b.cross(c);
        volume += static_cast<double>(a.x) * n.x + static_cast<double>(a.y) * n.y + static_cast<double>(a.z) * n.z;
    }
    std::sort(edges.begin(), edges.end());
    // Every edge must be matched by as many edges running the other way.
    for (const cEdge& e : edges) {
        const cEdge back = {e[3], e[4], e[5], e[0], e[1], e[2]};
        const auto forward = std::equal_range(edges.begin(), edges.end(), e);
        const auto backward = std::equal_range(edges.begin(), edges.end(), back);
        if (forward.second - forward.first != backward.second - backward.first) return 0;
    }
    if (volume > 0.0) return 1;
    return volume < 0.0 ? -1 : 0;
}
}

// Opaque lit cubes in fog; their own colour, no texture.
cPart03::cPart03(int columns, int rows) : cPart([] {
    cGlState state = cGlState::scene();
    state.fog = true;
    state.texturing = false;
    return state;
}()), columns(columns), rows(rows) {}

void cPart03::setup()
{
    music = owner->music;
    mesh = owner->findMesh("cube.N3D");
    heights.resize(static_cast<std::size_t>(columns) * rows);
    for (float& height : heights) height = static_cast<float>(randomNext()) / randomMax * 20.0f - 10.0f;
    frameHeights = heights;
    cameraCurve = std::make_unique<cCatmullCurve>();
    addKeys(*cameraCurve, cameraKeys);
    if (mesh && std::size_t{mesh->vertexCount} * heights.size() > maxFieldVertices) {
        report(cSeverity::warning, owner->dataFolder + "/cube.N3D",
               std::to_string(mesh->vertexCount) + " vertices are too many to repeat " + std::to_string(heights.size()) +
                   " times; the cube field is left out");
        mesh = nullptr;
    }
    if (mesh) buildField();
}

void cPart03::draw(float time)
{
    // The overlays drawn last leave their colour current; the cubes are lit from white.
    glColor4fv(white);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Placed before the camera: the light comes from the viewer's upper right.
    setMeshLighting(lightDirection);
    glShadeModel(GL_FLAT);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);

    const cVector3 eye = cameraCurve->getValue(static_cast<float>(static_cast<int>(time)));
    gluLookAt(eye.x, eye.y, eye.z, 3.0, 3.0, -10.0, 0.0, 0.0, 1.0);

    setOpaqueDrawing();
    glDisable(GL_TEXTURE_2D);
    glTranslatef(0.0f, 0.0f, -5.0f);

    // Silence (or no music at all) leaves the zeros: the cubes keep their base heights.
    float spectrum[spectrumSize] = {};
    if (music) music->getSpectrum(spectrum);
    const float level = spectrum[1];
    // A whole column shares one phase of the wave, so one sine per column serves every row.
    for (int j = 0; j < columns; ++j) {
        const float swing = std::sin((static_cast<float>(j) + time) * 0.01f) * level * 10.0f;
        for (int i = 0; i < rows; ++i) {
            const std::size_t cube = static_cast<std::size_t>(i) * columns + j;
            frameHeights[cube] = heights[cube] + swing;
        }
    }
    if (!mesh) return;
    stretchField(eye);
    glEnable(GL_FOG);
    glEnable(GL_LIGHTING);
    drawField();
}

float cPart03::gridX(int column) const
{
    return spacing * (static_cast<float>(column) - static_cast<float>(columns) * 0.5f);
}

float cPart03::gridY(int row) const { return spacing * (static_cast<float>(row) - static_cast<float>(rows) * 0.5f); }

// Each cube stands at its grid place, 1.2 times the mesh's width; a cube's modelview
// scale would turn its normals by the inverse scale, so the normals are divided here.
void cPart03::buildField()
{
    const std::size_t vertices = mesh->vertexCount;
    const std::size_t cubes = heights.size();
    fieldPositions.resize(cubes * vertices);
    fieldNormals.resize(cubes * vertices);
    fieldIndices.resize(cubes * 3 * mesh->triangleCount);
    drawOrder.resize(cubes);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const std::size_t cube = static_cast<std::size_t>(i) * columns + j;
            for (std::size_t v = 0; v < vertices; ++v) {
                const cVector3& p = mesh->positions[v];
                const cVector3& n = mesh->vertexNormals[v];
                fieldPositions[cube * vertices + v].set(gridX(j) + cubeWidth * p.x, gridY(i) + cubeWidth * p.y, p.z);
                fieldNormals[cube * vertices + v].set(n.x / cubeWidth, n.y / cubeWidth, n.z);
            }
        }
    }
    orientation = closedMeshOrientation(*mesh);
    // The GL copy gets its storage now, so the field's first frame allocates nothing.
    uploadField();
}

// Positions, normals and order change every frame; the buffers keep their storage.
void cPart03::uploadField()
{
    fieldBuffers.upload(fieldPositions.data(), fieldNormals.data(), nullptr, fieldPositions.size(), fieldIndices.data(),
                        fieldIndices.size());
}

// Nearest cubes are listed first, so the depth test turns most hidden pixels away before
// they are shaded. A negative height mirrors the cube below the plane, which turns its
// winding around: such cubes list each triangle's first two corners swapped, keeping the
// last corner, whose normal colours the flat-shaded face.
void cPart03::stretchField(const cVector3& eye)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const float dx = gridX(j) - eye.x;
            const float dy = gridY(i) - eye.y;
            const std::size_t cube = static_cast<std::size_t>(i) * columns + j;
            drawOrder[cube] = {dx * dx + dy * dy, static_cast<std::uint32_t>(cube)};
        }
    }
    std::sort(drawOrder.begin(), drawOrder.end());

    const std::size_t vertices = mesh->vertexCount;
    const std::size_t corners = 3 * static_cast<std::size_t>(mesh->triangleCount);
    for (std::size_t rank = 0; rank < drawOrder.size(); ++rank) {
        const std::size_t cube = drawOrder[rank].second;
        const float height = frameHeights[cube];
        const float inverse = height != 0.0f ? 1.0f / height : 0.0f;
        cVector3* positions = &fieldPositions[cube * vertices];
        cVector3* normals = &fieldNormals[cube * vertices];
        for (std::size_t v = 0; v < vertices; ++v) {
            positions[v].z = height * mesh->positions[v].z;
            normals[v].z = mesh->vertexNormals[v].z * inverse;
        }
        const std::uint32_t first = static_cast<std::uint32_t>(cube * vertices);
        const bool swap = static_cast<float>(orientation) * height < 0.0f;
        std::uint32_t* indices = &fieldIndices[rank * corners];
        for (std::size_t k = 0; k < corners; k += 3) {
            indices[k] = first + mesh->indices[k + (swap ? 1 : 0)];
            indices[k + 1] = first + mesh->indices[k + (swap ? 0 : 1)];
            indices[k + 2] = first + mesh->indices[k + 2];
        }
    }
}

void cPart03::drawField()
{
    uploadField();
    // The far side of a closed cube is always hidden behind its near side: skip it.
    if (orientation != 0) {
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    }
    fieldBuffers.draw();
    glDisable(GL_CULL_FACE);
}
