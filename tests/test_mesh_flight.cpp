// SPDX-License-Identifier: MIT
// The two mesh flights and the pyramid scene: their key tables, the keys' anchoring to the
// registered start, and frames read back from a real context with meshes built in code.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/mesh_flight.h"
#include "engine/demo.h"
#include "parts/orbit_flight.h"
#include "parts/pyramids.h"
#include "parts/spinning_eye.h"
#include "resources/mesh.h"
#include "resources/texture.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
void expectNear(const cVector3& actual, const cVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The three scenes registered at their timeline rows.
struct cScenes {
    cDemo demo;
    cOrbitFlight orbitFlight;
    cSpinningEye spinningEye;
    cPyramids pyramids;

    cScenes()
    {
        demo.addPart(&orbitFlight, 47400.0f, 71110.0f, 1);
        demo.addPart(&spinningEye, 71110.0f, 82096.0f, 1);
        demo.addPart(&pyramids, 82096.0f, 94810.0f, 1);
    }
    void setup()
    {
        for (cPart* part : demo.parts) part->setup();
    }
};

// The strobe at a time on the timeline; its keys count from the part's start.
float strobe(const cPyramids& part, float time) { return part.flashCurve.getValue(time - part.start); }
}

TEST(PyramidStrobe, IsClearOutsideItsPulsesAndPeaksOnTheBeats)
{
    cScenes scenes;
    scenes.setup();
    const cPyramids& part = scenes.pyramids;
    for (float time :
         {0.0f, 47400.0f, 82096.0f, 90000.0f, 90399.0f, 90400.0f, 93780.0f, 93781.0f, 94809.0f, 162000.0f}) {
        EXPECT_EQ(strobe(part, time), 0.0f) << time;
    }
    const struct {
        float time, opacity;
    } peaks[] = {
        {90450, 1}, {90790, 1},    {91170, 1},    {91330, 1}, {91510, 1},    {91690, 1},
        {91880, 1}, {92247, 0.5f}, {92614, 0.2f}, {92990, 1}, {93360, 0.5f}, {93730, 0.2f},
    };
    for (const auto& peak : peaks) {
        EXPECT_FLOAT_EQ(strobe(part, peak.time), peak.opacity) << peak.time;
        // Each pulse rises and falls linearly around its peak.
        EXPECT_LT(strobe(part, peak.time - 20.0f), peak.opacity) << peak.time;
        EXPECT_LT(strobe(part, peak.time + 20.0f), peak.opacity) << peak.time;
    }
    EXPECT_FLOAT_EQ(strobe(part, 90425.0f), 0.5f);
    EXPECT_EQ(part.flashCurve.keyCount(), 36);
}

TEST(MeshFlights, CamerasPassTheirKeysAndRestAtTheLast)
{
    cScenes scenes;
    scenes.setup();
    const cOrbitFlight& orbit = scenes.orbitFlight;
    const cSpinningEye& eye = scenes.spinningEye;
    const cPyramids& pyramids = scenes.pyramids;
    // Times on the timeline; the keys count from each part's start.
    const struct {
        const cPart& part;
        const cCurve& curve;
        float time;
        cVector3 expected;
    } cases[] = {
        {orbit, orbit.eyeCurve, 47400.0f - 360.0f, {2, -390, 110}},
        {orbit, orbit.eyeCurve, 54040.0f, {412, 2, 111}},
        {orbit, orbit.eyeCurve, 59064.0f, {-250, -5, 58}},
        {orbit, orbit.eyeCurve, 68040.0f, {150, -133, 33}},
        {orbit, orbit.eyeCurve, 71109.0f, {150, -133, 33}},
        {orbit, orbit.targetCurve, 62040.0f, {45, 30, 13}},
        {orbit, orbit.targetCurve, 70040.0f, {78.78f, -35, 115}},
        {orbit, orbit.targetCurve, 71109.0f, {78.78f, -35, 115}},
        {eye, eye.eyeCurve, 71110.0f, {280, -285, 167}},  // before the first key
        {eye, eye.eyeCurve, 71150.0f, {280, -285, 167}},
        {eye, eye.eyeCurve, 81110.0f, {-75, 216, 52}},
        {eye, eye.eyeCurve, 82095.0f, {-75, 216, 52}},
        {eye, eye.targetCurve, 81110.0f, {45, 30, 13}},
        {eye, eye.targetCurve, 82095.0f, {45, 30, 13}},
        {pyramids, pyramids.eyeCurve, 82096.0f, {440, -482, 170}},
        {pyramids, pyramids.eyeCurve, 82096.0f + 19000.0f, {-300, 482, 167}},
        {pyramids, pyramids.targetCurve, 82096.0f + 7033.0f, {11, 1.5f, 48}},
        {pyramids, pyramids.targetCurve, 94809.0f, {11, 1.5f, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expectNear(c.curve.getValue(c.time - c.part.start), c.expected);
    }
    // The pyramid camera is still travelling when its part ends.
    const cVector3 atEnd = pyramids.eyeCurve.getValue(94809.0f - pyramids.start);
    EXPECT_GT(atEnd.y, -482.0f);
    EXPECT_LT(atEnd.y, 482.0f);
}

namespace {
// A closed box of 8 shared corners around the point every camera aims near.
cMesh* makeBox(const cVector3& centre, float half)
{
    cVector3* corners = new cVector3[8];
    cTexCoord* coords = new cTexCoord[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = centre + cVector3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
        coords[i] = {i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f};
    }
    static const std::uint32_t faces[] = {
        0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5,
    };
    std::uint32_t* indices = new std::uint32_t[36];
    for (int i = 0; i < 36; ++i) indices[i] = faces[i];
    cMesh* mesh = new cMesh();
    mesh->setVertices(8, corners);
    mesh->setTriangles(12, indices);
    mesh->setTexCoords(coords);
    mesh->computeNormals(false, true);
    return mesh;
}

const char* const meshNames[] = {"Daath.N3D", "ize.N3D", "eye.N3D", "abs.N3D", "pramid1.N3D", "pramid2.N3D"};

class SceneFrames : public testing::Test {
protected:
    cGlContext context{80, 60};
    cScenes scenes;
    std::vector<cMesh*> boxes;
    cTexture staleTexture;

    SceneFrames()
    {
        // A black picture left bound by an earlier layer must not darken an untextured mesh.
        staleTexture.createFromPixels(1, 1, GL_RGB, GL_RGB, new unsigned char[3]{0, 0, 0});
    }
    ~SceneFrames() override
    {
        for (cMesh* box : boxes) delete box;
    }
    void addBoxes()
    {
        for (const char* name : meshNames) {
            scenes.demo.assets.addMesh(name, std::unique_ptr<cMesh>(makeBox({10.0f, 30.0f, 30.0f}, 80.0f)));
        }
    }
    std::vector<std::uint8_t> frame(cPart& part, float time)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        staleTexture.bind(0);
        // The bitmap layer drawn after the scenes leaves the current colour white.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawAt(part, time);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return context.readPixels();
    }
    bool allBlack(const std::vector<std::uint8_t>& pixels) const
    {
        for (int y = 0; y < context.window.height; ++y) {
            for (int x = 0; x < context.window.width; ++x) {
                if ((context.pixel(pixels, x, y) & 0xffffff00u) != 0) return false;
            }
        }
        return true;
    }
    struct cFrameCase {
        cPart& part;
        float time;
    };
    std::vector<cFrameCase> frameCases()
    {
        return {{scenes.orbitFlight, 50000.0f},
                {scenes.spinningEye, 71120.0f},
                {scenes.spinningEye, 80000.0f},
                {scenes.pyramids, 85000.0f}};
    }
};
}

TEST_F(SceneFrames, MeshesShowInTheMiddleOfEachScene)
{
    addBoxes();
    scenes.setup();
    for (const cFrameCase& c : frameCases()) {
        SCOPED_TRACE(c.time);
        const std::vector<std::uint8_t> pixels = frame(c.part, c.time);
        const std::uint32_t centre = context.pixel(pixels, context.window.width / 2, context.window.height / 2);
        // Lit white and untextured: bright even through the pyramids' fog.
        EXPECT_GE(centre >> 24, 64u);
        EXPECT_FALSE(allBlack(pixels));
    }
}

TEST_F(SceneFrames, StrobePeakCoversThePyramidsInBlack)
{
    addBoxes();
    scenes.setup();
    EXPECT_TRUE(allBlack(frame(scenes.pyramids, 90450.0f)));
    const std::uint32_t halfDark = context.pixel(frame(scenes.pyramids, 92247.0f), 40, 30) >> 24;
    const std::uint32_t clear = context.pixel(frame(scenes.pyramids, 92000.0f), 40, 30) >> 24;
    EXPECT_GT(halfDark, 0u);
    EXPECT_LT(halfDark, clear);
}

TEST_F(SceneFrames, MissingMeshesAreNamedAndSkipped)
{
    testing::internal::CaptureStderr();
    scenes.setup();
    const std::string report = testing::internal::GetCapturedStderr();
    for (const char* name : meshNames) {
        EXPECT_NE(report.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(scenes.orbitFlight.mainMesh, nullptr);
    for (const cFrameCase& c : frameCases()) {
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(allBlack(frame(c.part, c.time)));
    }
}

TEST_F(SceneFrames, SaturatedLightDrawsTheSamePixelsAsTheLitMesh)
{
    // A box seen at an angle, so both sides of its faces and many normals show, with a picture
    // of varied texels on it.
    cMesh* box = makeBox({0.0f, 0.0f, 0.0f}, 1.0f);
    boxes.push_back(box);
    unsigned char texels[64];
    for (int i = 0; i < 64; ++i) texels[i] = static_cast<unsigned char>(37 * i + 11);
    const float light[4] = {-14.0f, -38.0f, 155.0f, 0.0f};
    const auto draw = [&](const cTexture& picture, bool throughScene, bool blended) {
        // A grey under the mesh, so a blend that let it through would show.
        glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -4.0f);
        glRotatef(35.0f, 1.0f, 0.7f, 0.2f);
        setMeshLighting(light);
        setOpaqueDrawing();
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (throughScene) {
            drawTexturedMesh(box, &picture);
        } else {
            picture.bind(0);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
            box->draw();
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        }
        return context.readPixels();
    };
    // An opaque picture, then one whose alpha varies over a blended mesh.
    for (const auto& [components, blended] : {std::pair{3, false}, {3, true}, {4, true}}) {
        SCOPED_TRACE(testing::Message() << components << " components, blended " << blended);
        cTexture picture;
        unsigned char* pixels = new unsigned char[64];
        std::copy(texels, texels + 64, pixels);
        picture.createFromPixels(4, 4, components, components == 3 ? GL_RGB : GL_RGBA, pixels);
        const std::vector<std::uint8_t> lit = draw(picture, false, blended);
        ASSERT_TRUE(lightingSaturates());
        EXPECT_EQ(draw(picture, true, blended), lit);
        // What the shortcut changed is put back for whoever draws next.
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(glIsEnabled(GL_BLEND), blended ? GL_TRUE : GL_FALSE);
        GLint environment = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
        EXPECT_EQ(environment, GL_MODULATE);
        EXPECT_FALSE(allBlack(lit));
    }
}

TEST_F(SceneFrames, LightSaturatesOnlyWhenItCanGiveNothingButWhite)
{
    const float light[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float positional[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const struct {
        const char* what;
        float red;
        const float* sceneAmbient;
        const float (*position)[4];
        bool lighting;
        bool saturates;
    } cases[] = {
        {"white under the scenes' light", 1.0f, nullptr, &light, true, true},
        {"a channel below one half", 0.45f, nullptr, &light, true, false},
        {"no scene ambient", 1.0f, none, &light, true, false},
        {"a positional light", 1.0f, nullptr, &positional, true, false},
        {"lighting off", 1.0f, nullptr, &light, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setMeshLighting(*c.position);
        if (c.sceneAmbient) glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c.sceneAmbient);
        if (!c.lighting) glDisable(GL_LIGHTING);
        glColor4f(c.red, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(lightingSaturates(), c.saturates);
    }
}

// The orbit's camera rests from its last key (70040 ms) to the cut; the structure turns on
// meanwhile, so no frame of that second repeats the one before.
TEST_F(SceneFrames, TheOrbitsLastSecondMoves)
{
    addBoxes();
    scenes.setup();
    EXPECT_EQ(scenes.orbitFlight.turnAngle(70040.0f - 47400.0f), 0.0f);
    std::vector<std::uint8_t> before = frame(scenes.orbitFlight, 70040.0f);
    for (float time : {70100.0f, 70350.0f, 70600.0f, 70850.0f, 71109.0f}) {
        SCOPED_TRACE(time);
        const std::vector<std::uint8_t> now = frame(scenes.orbitFlight, time);
        EXPECT_NE(now, before);
        before = now;
    }
}

// The knot round the eye is lit by its own material: shaded from its lit side to its dark
// side in the scene's violet, not saturated to one flat white.
TEST_F(SceneFrames, TheEyesKnotIsShaded)
{
    scenes.demo.assets.addMesh("abs.N3D", std::unique_ptr<cMesh>(makeBox({10.0f, 30.0f, 30.0f}, 80.0f)));
    testing::internal::CaptureStderr();
    scenes.setup();
    testing::internal::GetCapturedStderr();
    const std::vector<std::uint8_t> pixels = frame(scenes.spinningEye, 75000.0f);
    std::uint32_t darkest = 255, brightest = 0;
    for (int y = 0; y < context.window.height; ++y) {
        for (int x = 0; x < context.window.width; ++x) {
            const std::uint32_t pixel = context.pixel(pixels, x, y);
            const std::uint32_t red = pixel >> 24, blue = (pixel >> 8) & 0xff;
            if ((pixel & 0xffffff00u) == 0) continue;
            EXPECT_GT(blue, red) << x << "," << y;
            darkest = std::min(darkest, blue);
            brightest = std::max(brightest, blue);
        }
    }
    EXPECT_GT(brightest, darkest + 60);
}
