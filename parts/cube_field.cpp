// SPDX-License-Identifier: MIT
#include "parts/cube_field.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/report.h"
#include "draw/mesh_flight.h"
#include "engine/demo.h"
#include "math/matrix.h"
#include "math/random.h"
#include "resources/mesh.h"

namespace {
// The first key lies before the part starts.
constexpr cPathKey cameraKeys[] = {
    {-495, -10, 30, -20}, {450, 6, 30, -20}, {4450, 6, 20, -20}, {6450, 30, 15, -20}, {8450, -10, 30, -20},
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
constexpr float spacing = 2.0f;
constexpr float cubeWidth = 1.2f;
// The field repeats the mesh once per cube: past this many vertices in all it is left out,
// past this many triangles the mesh is cut short.
constexpr std::size_t maxFieldVertices = std::size_t{1} << 22;
constexpr std::size_t maxFieldTriangles = std::size_t{1} << 22;
// Program parameters the pulse program binds besides the columns' swings.
constexpr int stateParameters = 16;

// A corner of a cube: x and y already on the grid; z and the normal's z stretched by the
// cube's height, its base height plus its column's swing of this frame. Lit as the fixed
// pipeline lights it (one directional light, colour material, stretched normals made unit
// length), on both sides for an open mesh, with the eye distance fog reads.
// clang-format off
std::string pulseProgramText(int columns)
{
    const std::string last = std::to_string(columns - 1);
    return "!!ARBvp1.0\n"
           "ATTRIB corner = vertex.position;\n"
           "ATTRIB normal = vertex.normal;\n"
           "ATTRIB cube = vertex.texcoord[0];\n"
           "PARAM swing[" + std::to_string(columns) + "] = { program.local[0.." + last + "] };\n"
           "PARAM mvp[4] = { state.matrix.mvp };\n"
           "PARAM depthRow = state.matrix.modelview.row[2];\n"
           "PARAM normalRows[3] = { state.matrix.modelview.invtrans.row[0..2] };\n"
           "PARAM light = state.light[1].position;\n"
           "PARAM sceneColour = state.lightmodel.scenecolor;\n"
           "PARAM diffuse = state.lightprod[1].diffuse;\n"
           "ADDRESS column;\n"
           "TEMP height, position, stretched, eyeNormal, direction, t;\n"
           "ARL column.x, cube.y;\n"
           "ADD height.x, cube.x, swing[column.x].x;\n"
           "MOV position, corner;\n"
           "MUL position.z, corner.z, height.x;\n"
           "DP4 result.position.x, mvp[0], position;\n"
           "DP4 result.position.y, mvp[1], position;\n"
           "DP4 result.position.z, mvp[2], position;\n"
           "DP4 result.position.w, mvp[3], position;\n"
           "DP4 t.x, depthRow, position;\n"
           "ABS result.fogcoord.x, t.x;\n"
           // A flat cube's normals keep 0 for z instead of a division by zero.
           "ABS t.y, height.x;\n"
           "SLT t.z, 0.0, t.y;\n"
           "SUB t.w, 1.0, t.z;\n"
           "ADD t.w, height.x, t.w;\n"
           "RCP t.w, t.w;\n"
           "MUL t.w, t.w, t.z;\n"
           "MOV stretched, normal;\n"
           "MUL stretched.z, normal.z, t.w;\n"
           "DP3 eyeNormal.x, normalRows[0], stretched;\n"
           "DP3 eyeNormal.y, normalRows[1], stretched;\n"
           "DP3 eyeNormal.z, normalRows[2], stretched;\n"
           "DP3 t.x, eyeNormal, eyeNormal;\n"
           "RSQ t.x, t.x;\n"
           "MUL eyeNormal.xyz, eyeNormal, t.x;\n"
           "DP3 t.y, light, light;\n"
           "RSQ t.y, t.y;\n"
           "MUL direction.xyz, light, t.y;\n"
           "DP3 t.z, eyeNormal, direction;\n"
           "MAX t.x, t.z, 0.0;\n"
           "MAX t.y, -t.z, 0.0;\n"
           "MAD result.color.front.primary.xyz, diffuse, t.x, sceneColour;\n"
           "MOV result.color.front.primary.w, diffuse.w;\n"
           "MAD result.color.back.primary.xyz, diffuse, t.y, sceneColour;\n"
           "MOV result.color.back.primary.w, diffuse.w;\n"
           "END\n";
}
// clang-format on
}

// Opaque lit cubes in fog; their own colour, no texture.
cCubeField::cCubeField(int columns, int rows)
    : cPart([] {
          cGlState state = cGlState::scene();
          state.fogBetween(5.0f, 100.0f);
          state.texturing = false;
          return state;
      }()),
      columns(columns), rows(rows)
{
}

void cCubeField::setup()
{
    mesh = owner->assets.findMesh("cube.N3D");
    heights.resize(static_cast<std::size_t>(columns) * rows);
    for (float& height : heights) height = static_cast<float>(randomNext()) / randomMax * 20.0f - 10.0f;
    frameHeights = heights;
    cameraCurve.addKeys(cameraKeys);
    if (mesh) fitMesh();
    if (mesh) buildField();
    if (mesh) buildPulseProgram();
    // The program moves the vertices in the GL's copy: the processor's is never read again.
    if (pulseProgram) {
        std::vector<cVector3>().swap(fieldPositions);
        std::vector<cVector3>().swap(fieldNormals);
        std::vector<cTexCoord>().swap(fieldCubes);
    }
}

void cCubeField::fitMesh()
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
                   std::to_string(triangleLimit) + "); only the first " + std::to_string(triangleLimit) + " are drawn");
        cubeTriangles = triangleLimit;
    }
}

void cCubeField::draw(const cFrameInput& input)
{
    // The overlays drawn last leave their colour current; the cubes are lit from white.
    glColor4fv(white);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Placed before the camera: the light comes from the viewer's upper right.
    setMeshLighting(lightDirection);
    glShadeModel(GL_FLAT);

    const cVector3 eye = cameraCurve.getValue(input.wholePartTime());
    gluLookAt(eye.x, eye.y, eye.z, 3.0, 3.0, -10.0, 0.0, 0.0, 1.0);

    setOpaqueDrawing();
    glDisable(GL_TEXTURE_2D);
    glTranslatef(0.0f, 0.0f, -5.0f);

    // Silence (or no music at all) reads zero: the cubes keep their base heights.
    const float level = input.spectrum->bins()[1];
    // A whole column shares one phase of the wave, so one sine per column serves every row.
    if (pulseProgram) glBindProgramARB(GL_VERTEX_PROGRAM_ARB, pulseProgram->id);
    for (int j = 0; j < columns; ++j) {
        const float swing = std::sin((static_cast<float>(j) + input.time) * 0.01f) * level * 10.0f;
        for (int i = 0; i < rows; ++i) {
            const std::size_t cube = static_cast<std::size_t>(i) * columns + j;
            frameHeights[cube] = heights[cube] + swing;
        }
        if (pulseProgram)
            glProgramLocalParameter4fARB(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(j), swing, 0.0f, 0.0f, 0.0f);
    }
    if (!mesh) return;
    listCubesInView();
    if (!pulseProgram) stretchField();
    listTriangles();
    drawField();
}

float cCubeField::gridX(int column) const
{
    return spacing * (static_cast<float>(column) - static_cast<float>(columns) * 0.5f);
}

float cCubeField::gridY(int row) const { return spacing * (static_cast<float>(row) - static_cast<float>(rows) * 0.5f); }

// Each cube stands at its grid place, 1.2 times the mesh's width; a cube's modelview
// scale would turn its normals by the inverse scale, so the normals are divided here.
void cCubeField::buildField()
{
    const std::size_t vertices = mesh->vertexCount;
    const std::size_t cubes = heights.size();
    fieldPositions.resize(cubes * vertices);
    fieldNormals.resize(cubes * vertices);
    fieldCubes.resize(cubes * vertices);
    fieldIndices.resize(cubes * 3 * cubeTriangles);
    drawOrder.reserve(cubes);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const std::size_t cube = static_cast<std::size_t>(i) * columns + j;
            for (std::size_t v = 0; v < vertices; ++v) {
                const cVector3& p = mesh->positions[v];
                const cVector3& n = mesh->vertexNormals[v];
                fieldPositions[cube * vertices + v].set(gridX(j) + cubeWidth * p.x, gridY(i) + cubeWidth * p.y, p.z);
                fieldNormals[cube * vertices + v].set(n.x / cubeWidth, n.y / cubeWidth, n.z);
                fieldCubes[cube * vertices + v] = {heights[cube], static_cast<float>(j)};
            }
        }
    }
    meshLow = meshHigh = vertices ? mesh->positions[0] : cVector3();
    for (std::size_t v = 0; v < vertices; ++v) {
        const cVector3& p = mesh->positions[v];
        meshLow.set(std::min(meshLow.x, p.x), std::min(meshLow.y, p.y), std::min(meshLow.z, p.z));
        meshHigh.set(std::max(meshHigh.x, p.x), std::max(meshHigh.y, p.y), std::max(meshHigh.z, p.z));
    }
    trianglePlanes.resize(cubeTriangles);
    for (std::size_t t = 0; t < cubeTriangles; ++t) {
        const cVector3& a = mesh->positions[mesh->indices[3 * t]];
        const cVector3& b = mesh->positions[mesh->indices[3 * t + 1]];
        const cVector3& c = mesh->positions[mesh->indices[3 * t + 2]];
        cVector3 normal = (b - a).cross(c - a);
        normal.normalize();
        trianglePlanes[t] = {normal.x, normal.y, normal.z, normal.x * a.x + normal.y * a.y + normal.z * a.z};
    }
    // A mesh cut short is no longer closed.
    orientation = cubeTriangles == mesh->triangleCount ? mesh->orientation : 0;
    // The GL copy gets its storage now, so the field's first frame allocates nothing.
    fieldBuffers.upload(fieldPositions.data(), fieldNormals.data(), fieldCubes.data(), fieldPositions.size(),
                        fieldIndices.data(), fieldIndices.size());
}

void cCubeField::buildPulseProgram()
{
    if (!programTargetSupported(GL_VERTEX_PROGRAM_ARB)) return;
    GLint localLimit = 0, parameterLimit = 0;
    glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_LOCAL_PARAMETERS_ARB, &localLimit);
    glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_PARAMETERS_ARB, &parameterLimit);
    if (columns > localLimit || columns + stateParameters > parameterLimit) return;
    const std::string text = pulseProgramText(columns);
    pulseProgram = std::make_unique<cShader>();
    if (!pulseProgram->compile(text.c_str(), static_cast<int>(text.size()), GL_VERTEX_PROGRAM_ARB))
        pulseProgram.reset();
}

// Cubes wholly outside the view would give no pixel: they are left out before the GL shades
// their corners. Each cube's box, widened by a margin far above rounding, is tested against
// the six planes of the view in the field's own space (projection times model-view).
// Cubes that cross the view's edge come first: the driver clips triangles in batches of
// corners, and a batch with no corner outside takes its much quicker way. Within each group
// the nearest cubes come first, so the depth test turns most hidden pixels away before they
// are shaded.
void cCubeField::listCubesInView()
{
    GLfloat modelview[16], projection[16], clip[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    multiplyMatrices(projection, modelview, clip);
    // Plane p: w + x, w - x, w + y, w - y, w + z, w - z, each (a, b, c, d) in the field's space.
    float planes[6][4];
    for (int p = 0; p < 6; ++p) {
        const int axis = p / 2;
        const float sign = p % 2 == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) planes[p][c] = clip[c * 4 + 3] + sign * clip[c * 4 + axis];
    }
    // The eye is the point the model-view takes to the origin: the translation, turned back.
    const float* m = modelview;
    fieldEye.set(-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]), -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                 -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]));
    constexpr float margin = 0.05f;
    drawOrder.clear();
    for (int i = 0; i < rows; ++i) {
        const float y = gridY(i);
        const float ys[2] = {y + cubeWidth * meshLow.y - margin, y + cubeWidth * meshHigh.y + margin};
        for (int j = 0; j < columns; ++j) {
            const std::size_t cube = static_cast<std::size_t>(i) * columns + j;
            const float x = gridX(j);
            const float height = frameHeights[cube];
            const float xs[2] = {x + cubeWidth * meshLow.x - margin, x + cubeWidth * meshHigh.x + margin};
            const float z0 = height * meshLow.z, z1 = height * meshHigh.z;
            const float zs[2] = {std::min(z0, z1) - margin, std::max(z0, z1) + margin};
            bool inView = true;
            bool crossesEdge = false;
            for (const float* plane : planes) {
                // The box's corners furthest along the plane's inside and furthest outside.
                const float reach = plane[0] * xs[plane[0] > 0.0f] + plane[1] * ys[plane[1] > 0.0f] +
                                    plane[2] * zs[plane[2] > 0.0f] + plane[3];
                if (reach < 0.0f) {
                    inView = false;
                    break;
                }
                const float least = plane[0] * xs[plane[0] <= 0.0f] + plane[1] * ys[plane[1] <= 0.0f] +
                                    plane[2] * zs[plane[2] <= 0.0f] + plane[3];
                crossesEdge = crossesEdge || least < 0.0f;
            }
            if (!inView) continue;
            const float dx = x - fieldEye.x;
            const float dy = y - fieldEye.y;
            drawOrder.emplace_back(!crossesEdge, dx * dx + dy * dy, static_cast<std::uint32_t>(cube));
        }
    }
    std::sort(drawOrder.begin(), drawOrder.end());
}

// A negative height mirrors the cube below the plane, which turns its winding around: such
// cubes list each triangle's first two corners swapped, keeping the last corner, whose
// normal colours the flat-shaded face. The faces of a closed cube that the culling would
// drop are not listed at all: the eye, taken into the cube's unstretched space, lies behind
// their plane by more than rounding could make up for.
void cCubeField::listTriangles()
{
    const std::size_t vertices = mesh->vertexCount;
    // An open mesh has no outside; its triangles keep their own winding, which two-sided
    // lighting needs to pick the lit side.
    const float winding = orientation != 0 ? static_cast<float>(orientation) : 1.0f;
    std::size_t listed = 0;
    for (const auto& [inside, distance, cube] : drawOrder) {
        const std::uint32_t first = static_cast<std::uint32_t>(cube * vertices);
        const float height = frameHeights[cube];
        const bool swap = winding * height < 0.0f;
        // A flat cube, or an open one, keeps every face for the GL to judge.
        const bool cull = orientation != 0 && height != 0.0f;
        const int column = static_cast<int>(cube % static_cast<std::size_t>(columns));
        const int row = static_cast<int>(cube / static_cast<std::size_t>(columns));
        const cVector3 eye(winding * (fieldEye.x - gridX(column)) / cubeWidth,
                           winding * (fieldEye.y - gridY(row)) / cubeWidth,
                           winding * fieldEye.z / (cull ? height : 1.0f));
        const float slack = 1e-3f * (std::fabs(eye.x) + std::fabs(eye.y) + std::fabs(eye.z) + 1.0f);
        for (std::size_t t = 0; t < cubeTriangles; ++t) {
            const cVector4& plane = trianglePlanes[t];
            if (cull && plane.x * eye.x + plane.y * eye.y + plane.z * eye.z - winding * plane.w < -slack) continue;
            const std::uint32_t* corners = &mesh->indices[3 * t];
            fieldIndices[listed] = first + corners[swap ? 1 : 0];
            fieldIndices[listed + 1] = first + corners[swap ? 0 : 1];
            fieldIndices[listed + 2] = first + corners[2];
            listed += 3;
        }
    }
    fieldBuffers.uploadIndices(fieldIndices.data(), listed);
}

// Without the pulse program the processor stretches the cubes in view and the vertices are
// copied again.
void cCubeField::stretchField()
{
    const std::size_t vertices = mesh->vertexCount;
    for (const auto& [inside, distance, cube] : drawOrder) {
        const float height = frameHeights[cube];
        const float inverse = height != 0.0f ? 1.0f / height : 0.0f;
        cVector3* positions = &fieldPositions[cube * vertices];
        cVector3* normals = &fieldNormals[cube * vertices];
        for (std::size_t v = 0; v < vertices; ++v) {
            positions[v].z = height * mesh->positions[v].z;
            normals[v].z = mesh->vertexNormals[v].z * inverse;
        }
    }
    fieldBuffers.upload(fieldPositions.data(), fieldNormals.data(), fieldCubes.data(), fieldPositions.size(),
                        fieldIndices.data(), 0);
}

void cCubeField::drawField()
{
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
        if (pulseProgram) glEnable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    }
    if (pulseProgram) {
        glEnable(GL_VERTEX_PROGRAM_ARB);
    } else {
        // The normals are stretched with the cubes; the light needs them of unit length.
        glEnable(GL_NORMALIZE);
    }
    fieldBuffers.draw();
    glDisable(pulseProgram ? GL_VERTEX_PROGRAM_ARB : GL_NORMALIZE);
    if (orientation != 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        if (pulseProgram) glDisable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    }
}
