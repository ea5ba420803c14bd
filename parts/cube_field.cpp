#include "parts/cube_field.h"

#include <algorithm>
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
// In eye space, from the viewer's right and below: the camera flies under the cubes, so a
// light from above would leave the faces it sees (bottoms, fronts, one flank) in the same
// shade. This one gives each of the three a grey of its own.
constexpr float lightDirection[4] = {1.0f, -1.0f, 1.5f, 0.0f};
// A white light with full ambient on top saturates every face to the same white. A little
// ambient and a diffuse that just reaches white keep the cubes white where the light meets
// them, and let each face's angle to the light show.
constexpr float cubeAmbient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
constexpr float noAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float cubeDiffuse[4] = {0.85f, 0.85f, 0.85f, 1.0f};
constexpr float fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float fogStart = 5.0f;
constexpr float fogEnd = 100.0f;
constexpr float spacing = 2.0f;
constexpr float cubeWidth = 1.2f;
constexpr int spectrumSize = 1024;
// The field repeats the mesh once per cube and rewrites it every frame: past this many
// vertices in all it is left out, past this many triangles the mesh is cut short.
constexpr std::size_t maxFieldVertices = std::size_t{1} << 22;
constexpr std::size_t maxFieldTriangles = std::size_t{1} << 22;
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
    if (mesh) fitMesh();
    if (mesh) buildField();
}

void cPart03::fitMesh()
{
    const std::size_t cubes = std::max<std::size_t>(heights.size(), 1);
    const std::string path = owner->dataFolder + "/cube.N3D";
    const std::string repeats = " times (at most ";
    const std::size_t vertexLimit = maxFieldVertices / cubes;
    if (mesh->vertexCount > vertexLimit) {
        report(cSeverity::warning, path,
               std::to_string(mesh->vertexCount) + " vertices are too many to repeat " + std::to_string(cubes) +
                   repeats + std::to_string(vertexLimit) + "); the cube field is left out");
        mesh = nullptr;
        return;
    }
    const std::size_t triangleLimit = maxFieldTriangles / cubes;
    cubeTriangles = mesh->triangleCount;
    if (cubeTriangles > triangleLimit) {
        report(cSeverity::warning, path,
               std::to_string(cubeTriangles) + " triangles are too many to repeat " + std::to_string(cubes) + repeats +
                   std::to_string(triangleLimit) + "); only the first " + std::to_string(triangleLimit) +
                   " are drawn");
        cubeTriangles = triangleLimit;
    }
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
    fieldIndices.resize(cubes * 3 * cubeTriangles);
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
    // A mesh cut short is no longer closed.
    orientation = cubeTriangles == mesh->triangleCount ? mesh->orientation : 0;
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
    const std::size_t corners = 3 * cubeTriangles;
    // An open mesh has no outside; its triangles keep their own winding, which two-sided
    // lighting needs to pick the lit side.
    const float winding = orientation != 0 ? static_cast<float>(orientation) : 1.0f;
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
        const bool swap = winding * height < 0.0f;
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
    glLightfv(GL_LIGHT1, GL_AMBIENT, noAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, cubeDiffuse);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, cubeAmbient);
    glFrontFace(GL_CCW);
    if (orientation != 0) {
        // The far side of a closed cube is always hidden behind its near side: skip it.
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    } else {
        // Through the holes of an open cube its inner side shows, lit from its own side.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    }
    // The normals are stretched with the cubes; the light needs them of unit length.
    glEnable(GL_NORMALIZE);
    fieldBuffers.draw();
    glDisable(GL_NORMALIZE);
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}
