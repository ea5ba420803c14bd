// SPDX-License-Identifier: MIT
// The cube field against a cube-by-cube drawing of the same frame, its heights in silence and
// with bass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <GL/glew.h>

#include <GL/glu.h>

#include "engine/demo.h"
#include "engine/platform.h"
#include "math/random.h"
#include "parts/cube_field.h"
#include "resources/mesh.h"
#include "resources/shader.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
// Writes a fixed level into the second bin; a negative level writes nothing, as a failed
// read does.
class cFakeMusic : public cSoundtrack {
public:
    float level = 0.0f;
    void init(const std::string&) override {}
    void play() override {}
    void stop() override {}
    void getSpectrum(double, float* buffer) override
    {
        if (level >= 0.0f) buffer[1] = level;
    }
};

enum class cWinding { counterClockwise, clockwise, openBottom };

// A unit cube centred on the origin, four corners per face so every face is flat.
void buildCube(cMesh& mesh, cWinding winding)
{
    const float faces[6][4][3] = {
        {{-.5f, -.5f, .5f}, {.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}},
        {{-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}},
        {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f}},
        {{.5f, .5f, -.5f}, {-.5f, .5f, -.5f}, {-.5f, .5f, .5f}, {.5f, .5f, .5f}},
        {{.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}},
        {{-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}, {-.5f, -.5f, .5f}, {-.5f, .5f, .5f}},
    };
    const int faceCount = winding == cWinding::openBottom ? 5 : 6;
    auto* positions = new cVector3[24];
    auto* indices = new std::uint32_t[36];
    int corner = 0;
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) positions[4 * f + k] = cVector3(faces[f][k][0], faces[f][k][1], faces[f][k][2]);
        if (f == 1 && winding == cWinding::openBottom) continue;
        const std::uint32_t b = 4 * f;
        const std::uint32_t ccw[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        const std::uint32_t cw[6] = {b, b + 2, b + 1, b, b + 3, b + 2};
        for (std::uint32_t index : winding == cWinding::clockwise ? cw : ccw) indices[corner++] = index;
    }
    mesh.setVertices(24, positions);
    mesh.setTriangles(2 * faceCount, indices);
    mesh.computeNormals(winding == cWinding::clockwise, true);
    mesh.computeClosure();
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

int litPixels(const std::vector<std::uint8_t>& pixels)
{
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] > 16 ? 1 : 0;
    return lit;
}
}

class CubeField : public testing::Test {
protected:
    cGlContext context{160, 120};
    cDemo demo;
    cMesh& cube = *demo.assets.addMesh("cube.N3D", std::make_unique<cMesh>());
    cFakeMusic music;
    cCubeField part{12, 12};

    void setUpField(cWinding winding)
    {
        buildCube(cube, winding);
        demo.music = &music;
        demo.addPart(&part, 35550.0f, 47400.0f, 1);
        randomSeed(7);
        part.setup();
    }

    std::vector<std::uint8_t> drawFrame(float time) { return drawFrame(part, time); }

    // The light is placed under the model-view matrix current when the part starts; each
    // frame starts from the identity, so no frame depends on the one before.
    std::vector<std::uint8_t> drawFrame(cCubeField& field, float time)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawAt(field, time, demo.music);
        return context.readPixels();
    }
};

TEST_F(CubeField, SilenceKeepsTheBaseHeightsAndTheBassMovesEachColumnInPhase)
{
    setUpField(cWinding::counterClockwise);
    music.level = 0.5f;
    drawFrame(40000.0f);
    for (int column : {0, 5, 11}) {
        const float wave = std::sin((static_cast<float>(column) + 40000.0f) * 0.01f);
        for (int row : {0, 7}) {
            const int cube = row * part.columns + column;
            EXPECT_FLOAT_EQ(part.frameHeights[cube], part.heights[cube] + wave * 5.0f);
        }
    }
    // A read that writes nothing must not leave the last level behind.
    music.level = -1.0f;
    drawFrame(40000.0f);
    EXPECT_EQ(part.frameHeights, part.heights);

    demo.music = nullptr;
    cCubeField withoutMusic(4, 4);
    demo.addPart(&withoutMusic, 35550.0f, 47400.0f, 1);
    withoutMusic.setup();
    drawAt(withoutMusic, 40000.0f, demo.music);
    EXPECT_EQ(withoutMusic.frameHeights, withoutMusic.heights);
    for (float height : withoutMusic.heights) {
        EXPECT_GE(height, -10.0f);
        EXPECT_LE(height, 10.0f);
    }
}

TEST_F(CubeField, MissingMeshDrawsNothing)
{
    testing::internal::CaptureStderr();
    demo.addPart(&part, 35550.0f, 47400.0f, 1);
    part.setup();
    EXPECT_EQ(part.mesh, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cube.N3D: missing or unreadable"), std::string::npos);
    EXPECT_EQ(litPixels(drawFrame(40000.0f)), 0);
}

TEST_F(CubeField, MeshTooLargeToRepeatIsLeftOutWithAMessage)
{
    auto large = std::make_unique<cMesh>();
    large->setVertices(700, new cVector3[700]());
    large->setTriangles(1, new std::uint32_t[3]{0, 1, 2});
    large->computeNormals(false, true);
    demo.assets.addMesh("cube.N3D", std::move(large));
    cCubeField field(80, 80);
    demo.addPart(&field, 35550.0f, 47400.0f, 1);
    testing::internal::CaptureStderr();
    field.setup();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(field.mesh, nullptr);
    EXPECT_NE(said.find("cube.N3D: 700 vertices are too many"), std::string::npos) << said;
    drawAt(field, 40000.0f, demo.music);
}

TEST_F(CubeField, MeshWithTooManyTrianglesIsCutShortWithAMessage)
{
    // 700 copies of a cube's twelve triangles over its 24 corners.
    buildCube(cube, cWinding::counterClockwise);
    auto* indices = new std::uint32_t[700 * 36];
    for (int copy = 0; copy < 700; ++copy) std::copy(cube.indices, cube.indices + 36, indices + 36 * copy);
    auto made = std::make_unique<cMesh>();
    made->setVertices(24, new cVector3[24]);
    std::copy(cube.positions, cube.positions + 24, made->positions);
    made->setTriangles(700 * 12, indices);
    made->computeNormals(false, true);
    made->computeClosure();
    const cMesh* heavy = demo.assets.addMesh("cube.N3D", std::move(made));
    cCubeField field(80, 80);
    demo.addPart(&field, 35550.0f, 47400.0f, 1);
    testing::internal::CaptureStderr();
    field.setup();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(field.mesh, heavy);
    EXPECT_NE(said.find("cube.N3D: 8400 triangles are too many to repeat 6400 times (at most 655); only the first "
                        "655 are drawn"),
              std::string::npos)
        << said;
    EXPECT_GT(litPixels(drawFrame(field, 40000.0f)), 1000);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A driver without buffer objects draws the field from client arrays, pixel for pixel.
TEST_F(CubeField, WithoutBufferObjectsDrawsTheSamePixels)
{
    buildCube(cube, cWinding::counterClockwise);
    demo.music = &music;
    music.level = 0.5f;
    const auto drawField = [&](bool withBufferObjects) {
        std::unique_ptr<cWithoutBufferObjects> driver;
        if (!withBufferObjects) driver = std::make_unique<cWithoutBufferObjects>();
        cCubeField field(12, 12);
        demo.addPart(&field, 35550.0f, 47400.0f, 1);
        randomSeed(7);
        field.setup();
        return drawFrame(field, 40000.0f);
    };
    const std::vector<std::uint8_t> buffered = drawField(true);
    EXPECT_EQ(differingPixels(drawField(false), buffered, 0), 0);
    EXPECT_GT(litPixels(buffered), 1000);
}

// One cube alone, near the camera, in silence and up to the bass peak: the three faces it
// shows each have a grey of their own, and the bass still moves the cube.
TEST(CubeFieldLight, FacesOfANearCubeDifferAndTheBassStillShows)
{
    cGlContext context(640, 480);
    cDemo demo;
    cMesh& cube = *demo.assets.addMesh("cube.N3D", std::make_unique<cMesh>());
    buildCube(cube, cWinding::counterClockwise);
    cFakeMusic music;
    demo.music = &music;
    cCubeField single(1, 1);
    demo.addPart(&single, 35550.0f, 47400.0f, 1);
    randomSeed(7);
    single.setup();
    // sin(time / 100) is -1 here: the bass stretches the cube, whose base height is about
    // -10, by level x 10 further down.
    const float time = 37542.0f;
    std::vector<std::uint8_t> silence;
    // 0.31 is the track's loudest bass while the field shows (42900 ms).
    for (float level : {0.0f, 0.31f, 1.0f}) {
        SCOPED_TRACE(level);
        music.level = level;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawAt(single, time, demo.music);
        const std::vector<std::uint8_t> pixels = context.readPixels();
        if (level == 0.0f)
            silence = pixels;
        else
            EXPECT_GT(differingPixels(pixels, silence, 8), 200) << "the bass does not move the cube";

        // Each face's centre, projected with the part's own matrices; a face shows when the
        // eye lies on its outer side.
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const cVector3 camera = single.cameraCurve.getValue(time - single.start);
        const cVector3 eye(camera.x, camera.y, camera.z + 5.0f);  // in the field's frame
        const cVector3 centre(-1.0f, -1.0f, 0.0f);
        const cVector3 halves[3] = {{0.6f, 0, 0}, {0, 0.6f, 0}, {0, 0, std::fabs(single.frameHeights[0]) * 0.5f}};
        std::vector<int> greys;
        for (const cVector3& half : halves) {
            for (float side : {-1.0f, 1.0f}) {
                const cVector3 face = centre + half * side;
                const cVector3 toEye = eye - face;
                if ((toEye.x * half.x + toEye.y * half.y + toEye.z * half.z) * side <= 0.0f) continue;
                GLdouble x, y, z;
                gluProject(face.x, face.y, face.z, modelview, projection, viewport, &x, &y, &z);
                const std::uint32_t colour =
                    context.pixel(pixels, static_cast<int>(x), viewport[3] - 1 - static_cast<int>(y));
                greys.push_back(static_cast<int>(colour >> 24));
            }
        }
        ASSERT_EQ(greys.size(), 3u);
        std::sort(greys.begin(), greys.end());
        const std::string seen = std::to_string(greys[0]) + " " + std::to_string(greys[1]) + " " +
                                 std::to_string(greys[2]) + " at height " + std::to_string(single.frameHeights[0]);
        EXPECT_GE(greys[1] - greys[0], 20) << seen;
        EXPECT_GE(greys[2] - greys[1], 20) << seen;
    }
}

// The vertex program stretches the cubes as the processor does: the same pixels, bar a few
// on edges where the two round differently. It is compiled without a message and stays bound.
TEST_F(CubeField, VertexProgramDrawsAsTheProcessorDoes)
{
    if (!programTargetSupported(GL_VERTEX_PROGRAM_ARB)) GTEST_SKIP() << "the driver has no vertex programs";
    buildCube(cube, cWinding::counterClockwise);
    demo.music = &music;
    music.level = 0.8f;
    const auto drawField = [&](bool withPrograms) {
        hideProgramExtensions(!withPrograms);
        cCubeField field(12, 12);
        demo.addPart(&field, 35550.0f, 47400.0f, 1);
        randomSeed(7);
        testing::internal::CaptureStderr();
        field.setup();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::vector<std::uint8_t> pixels = drawFrame(field, 42500.0f);
        GLint bound = 0;
        glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
        EXPECT_EQ(bound != 0, withPrograms);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
        hideProgramExtensions(false);
        return pixels;
    };
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
    const std::vector<std::uint8_t> byProcessor = drawField(false);
    const std::vector<std::uint8_t> byProgram = drawField(true);
    EXPECT_GT(litPixels(byProgram), 1000);
    EXPECT_LE(differingPixels(byProgram, byProcessor, 1), 20);
}

// The field as drawn by the vertex program or by the processor, for each kind of mesh.
class CubeFieldWinding : public CubeField, public testing::WithParamInterface<std::tuple<cWinding, bool>> {
protected:
    void TearDown() override { hideProgramExtensions(false); }
};

// The field is drawn in one batch, culled and sorted; it must look like every cube drawn on
// its own with its own translation and scale, whatever the mesh's winding.
TEST_P(CubeFieldWinding, LooksLikeEveryCubeDrawnOnItsOwn)
{
    hideProgramExtensions(!std::get<1>(GetParam()));
    setUpField(std::get<0>(GetParam()));
    music.level = 0.8f;  // some cubes change sign
    for (float time : {36500.0f, 42500.0f}) {
        SCOPED_TRACE(time);
        const std::vector<std::uint8_t> batched = drawFrame(time);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLfloat camera[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, camera);

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadMatrixf(camera);
        // Stretched normals lengthened to one; an open cube lit on the side that faces the eye,
        // which a mirroring scale turns around.
        glEnable(GL_NORMALIZE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, cube.closed() ? GL_FALSE : GL_TRUE);
        for (int i = 0; i < part.rows; ++i) {
            for (int j = 0; j < part.columns; ++j) {
                const float height = part.frameHeights[i * part.columns + j];
                glPushMatrix();
                glTranslatef(2.0f * (j - part.columns * 0.5f), 2.0f * (i - part.rows * 0.5f), 0.0f);
                glScalef(1.2f, 1.2f, height);
                glFrontFace(height < 0.0f ? GL_CW : GL_CCW);
                cube.draw();
                glPopMatrix();
            }
        }
        glFrontFace(GL_CCW);
        glDisable(GL_NORMALIZE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        const std::vector<std::uint8_t> oneByOne = context.readPixels();
        EXPECT_GT(litPixels(oneByOne), 1000);
        EXPECT_LE(differingPixels(batched, oneByOne, 1), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, CubeFieldWinding,
                         testing::Combine(testing::Values(cWinding::counterClockwise, cWinding::clockwise,
                                                          cWinding::openBottom),
                                          testing::Bool()));
