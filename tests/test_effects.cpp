// SPDX-License-Identifier: MIT
// Pixels read back from a real context: overlays, the interlace, the radial blur and the
// loading line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <GL/glew.h>

#include "draw/overlay.h"
#include "draw/reduced_layer.h"
#include "engine/main_demo.h"
#include "parts/clear_buffer.h"
#include "parts/interlace.h"
#include "parts/layer_bitmap.h"
#include "parts/radial_blur.h"
#include "resources/frame_target.h"
#include "resources/shader.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
std::uint8_t red(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }
std::uint8_t green(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 16); }

// A demo whose window and frame are the test context's, for the parts to draw into.
struct cDemoOnContext {
    cGlContext gl;
    cDemo demo;
    cDemoOnContext(int width, int height) : gl(width, height)
    {
        demo.window = &gl.window;
        demo.frame = gl.frame;
    }
};

void clearTo(float grey)
{
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}

TEST(ScreenQuad, CoversExactlyItsRectangleAndRestoresTheMatrices)
{
    cGlContext gl(64, 64);
    gl.frame.setProjection();
    clearTo(0.0f);
    GLint projectionDepth = 0, modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);

    // Width 0.5 and height 0.25 around the centre: columns 16..47, rows 24..39.
    drawScreenQuadCentered(nullptr, 0.5f, 0.5f, 0.5f, 0.25f, cVector3(1, 1, 1), 0.0f, 0, 0);
    const auto pixels = gl.readPixels();
    const struct {
        int x, y;
        bool inside;
    } probes[] = {
        {16, 24, true},  {47, 39, true},  {32, 32, true},  {15, 32, false},
        {48, 32, false}, {32, 23, false}, {32, 40, false},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(gl.pixel(pixels, p.x, p.y), p.inside ? rgba(255, 255, 255) : rgba(0, 0, 0));
    }
    GLint mode = 0, projectionAfter = 0, modelviewAfter = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionAfter);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewAfter);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(projectionAfter, projectionDepth);
    EXPECT_EQ(modelviewAfter, modelviewDepth);
}

TEST(Interlace, DarkensTwoRowsOfEveryFourAndScrollsOnePeriodPer100Ms)
{
    cDemoOnContext context(64, 64);
    cGlContext& gl = context.gl;
    cDemo& demo = context.demo;
    cInterlace interlace(1.0f);
    demo.addPart(&interlace, 0.0f, 1000.0f, 3);
    interlace.setup();

    for (float time : {0.0f, 100.0f}) {
        SCOPED_TRACE(time);
        clearTo(1.0f);
        drawAt(interlace, time);
        const auto pixels = gl.readPixels();
        for (int y = 0; y < 64; ++y) {
            const int row = red(gl.pixel(pixels, 10, y));
            if (y % 4 < 2) {
                EXPECT_LT(row, 100) << "row " << y;
            } else {
                EXPECT_GT(row, 150) << "row " << y;
            }
        }
    }
}

TEST(RadialBlur, SumsEnlargedCopiesOfTheCapturedSquare)
{
    cDemoOnContext context(512, 512);
    cGlContext& gl = context.gl;
    cDemo& demo = context.demo;
    cRadialBlur blur(2, 0.5f);
    demo.addPart(&blur, 0.0f, 1000.0f, 2);
    blur.setup();

    // The scene: a white square over the middle fifth of the screen.
    blur.prepare();
    clearTo(0.0f);
    drawScreenQuadCentered(nullptr, 0.5f, 0.5f, 0.2f, 0.2f, cVector3(1, 1, 1), 1.0f, 0, 0);
    drawAt(blur, 0.0f);
    const auto pixels = gl.readPixels();

    // Copy one (size 1) and copy two (size 1.5, white from 0.35 to 0.65) each add half.
    EXPECT_NEAR(red(gl.pixel(pixels, 256, 256)), 255, 3);
    EXPECT_NEAR(red(gl.pixel(pixels, 190, 256)), 128, 8);
    EXPECT_NEAR(red(gl.pixel(pixels, 256, 190)), 128, 8);
    EXPECT_EQ(red(gl.pixel(pixels, 160, 256)), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 512);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// A frame smaller than the usual square shows the whole scene, not the square's corner of it.
TEST(RadialBlur, FrameSmallerThanTheSquareIsNotConfinedToACorner)
{
    cDemoOnContext context(320, 240);
    cGlContext& gl = context.gl;
    cDemo& demo = context.demo;
    cRadialBlur blur(2, 0.1f);
    demo.addPart(&blur, 0.0f, 1000.0f, 2);
    blur.setup();

    blur.prepare();
    clearTo(1.0f);
    drawAt(blur, 0.0f);
    const auto pixels = gl.readPixels();
    // The square's rows beyond the frame's top still thin out the last few rows at the bottom.
    for (const auto& [x, y] : {std::pair{16, 16}, {160, 120}, {304, 16}, {16, 220}, {304, 220}}) {
        EXPECT_GT(red(gl.pixel(pixels, x, y)), 240) << x << "," << y;
    }
}

TEST(RadialBlur, OnePassProgramMatchesTheBlendedCopies)
{
    cDemoOnContext context(512, 512);
    cGlContext& gl = context.gl;
    cDemo& demo = context.demo;
    auto blurred = [&](bool withPrograms) {
        hideProgramExtensions(!withPrograms);
        cRadialBlur blur(10, 0.5f);
        demo.addPart(&blur, 0.0f, 1000.0f, 2);
        blur.setup();
        blur.prepare();
        clearTo(0.1f);
        // Uneven colours and edges, so rounding and each copy's border show.
        for (int i = 0; i < 6; ++i) {
            const float f = static_cast<float>(i) / 6.0f;
            drawScreenQuad(nullptr, 0.1f + f * 0.5f, 0.2f + f * 0.3f, 0.23f, 0.17f, cVector3(f, 1.0f - f, 0.7f), 0.6f,
                           GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        drawAt(blur, 0.0f);
        demo.parts.clear();
        hideProgramExtensions(false);
        return gl.readPixels();
    };
    const auto onePass = blurred(true);
    const auto copies = blurred(false);
    ASSERT_EQ(onePass.size(), copies.size());
    int differing = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ASSERT_NEAR(onePass[i], copies[i], 2) << "byte " << i;
        differing += onePass[i] != copies[i];
    }
    EXPECT_LT(differing, static_cast<int>(copies.size() / 100));
}

namespace {
// Coloured patches over a grey ground, as a scene under the blur would draw.
class cPatches : public cPart {
public:
    void draw(const cFrameInput&) override
    {
        clearTo(0.1f);
        for (int i = 0; i < 6; ++i) {
            const float f = static_cast<float>(i) / 6.0f;
            drawScreenQuad(nullptr, 0.1f + f * 0.5f, 0.2f + f * 0.3f, 0.23f, 0.17f, cVector3(f, 1.0f - f, 0.7f), 0.6f,
                           GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
};

// A layer that counts the frames the demo drew it in.
template <class cLayer>
class cCounted : public cLayer {
public:
    using cLayer::cLayer;
    int draws = 0;
    void draw(const cFrameInput& input) override
    {
        ++draws;
        cLayer::draw(input);
    }
};
}  // namespace

namespace {
// A picture with clear, opaque and half-covering parts, filed as "picture.png".
void addPicture(cDemo& demo)
{
    constexpr int side = 64;
    auto* pixels = new unsigned char[side * side * 4];
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            unsigned char* p = pixels + (y * side + x) * 4;
            p[0] = static_cast<unsigned char>(x * 4);
            p[1] = static_cast<unsigned char>(255 - y * 4);
            p[2] = 90;
            p[3] = x < 16 ? 0 : static_cast<unsigned char>(std::min(255, (x + y) * 3));
        }
    }
    cTexture* picture = demo.assets.addTexture("picture.png", std::make_unique<cTexture>());
    picture->createFromPixels(side, side, 4, GL_RGBA, pixels);
    picture->releasePixels();
}

// The patches blurred with the interlace and the picture over them, in the layers' order;
// with programs the blur lays both layers over in its own pass, and the demo draws them no more.
std::vector<std::uint8_t> blurredFrame(cDemoOnContext& context, bool withPrograms, cBlurSum sumSize, int bitmapLayer,
                                       int interlaceLayer)
{
    cDemo& demo = context.demo;
    hideProgramExtensions(!withPrograms);
    cPatches scene;
    cRadialBlur blur(10, 0.5f, sumSize);
    cCounted<cInterlace> interlace(0.8f);
    cCounted<cLayerBitmap> bitmap("picture.png", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    demo.addPart(&scene, 0.0f, 1000.0f, 1);
    demo.addPart(&blur, 0.0f, 1000.0f, 2);
    demo.addPart(&bitmap, 0.0f, 1000.0f, bitmapLayer);
    demo.addPart(&interlace, 0.0f, 1000.0f, interlaceLayer);
    for (cPart* part : demo.parts) part->setup();
    // The pattern a third of a period on.
    demo.renderFrame(130.0f);
    EXPECT_EQ(interlace.draws, withPrograms ? 0 : 1);
    EXPECT_EQ(bitmap.draws, withPrograms ? 0 : 1);
    demo.parts.clear();
    hideProgramExtensions(false);
    return context.gl.readPixels();
}

// Mean difference of the colour channels (the frame's alpha is never shown), in levels.
double meanColourDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel)
            sum += std::abs(int(a[i + channel]) - int(b[i + channel]));
    }
    return sum / static_cast<double>(a.size() / 4 * 3);
}

const struct cLayerOrder {
    const char* order;
    int bitmapLayer;
    int interlaceLayer;
} layerOrders[] = {{"interlace, then picture", 4, 3}, {"picture, then interlace", 2, 3}};
}  // namespace

TEST(RadialBlur, LayersLaidOverInItsPassLookAsWhenDrawnApart)
{
    cDemoOnContext context(320, 240);
    addPicture(context.demo);
    for (const cLayerOrder& c : layerOrders) {
        SCOPED_TRACE(c.order);
        const auto onePass = blurredFrame(context, true, cBlurSum::fullSize, c.bitmapLayer, c.interlaceLayer);
        const auto apart = blurredFrame(context, false, cBlurSum::fullSize, c.bitmapLayer, c.interlaceLayer);
        ASSERT_EQ(onePass.size(), apart.size());
        int differing = 0;
        for (std::size_t i = 0; i < apart.size(); i += 4) {
            for (std::size_t channel = 0; channel < 3; ++channel) {  // the frame's alpha is never shown
                ASSERT_NEAR(onePass[i + channel], apart[i + channel], 2) << "byte " << i + channel;
                differing += onePass[i + channel] != apart[i + channel];
            }
        }
        EXPECT_LT(differing, static_cast<int>(apart.size() / 100));
    }
}

// Summed at the capture's or half the frame's size and magnified, the blur and the layers laid
// over it look as summed at full size: a sum read upside down, shifted or without its layers
// differs by tens of levels. Without framebuffer objects the full-size pass is drawn, the
// same bytes.
TEST(RadialBlur, SumMagnifiedLooksAsAtFullSize)
{
    cDemoOnContext context(320, 240);
    addPicture(context.demo);
    for (const cLayerOrder& c : layerOrders) {
        const auto full = blurredFrame(context, true, cBlurSum::fullSize, c.bitmapLayer, c.interlaceLayer);
        for (const cBlurSum sumSize : {cBlurSum::captureSize, cBlurSum::halfSize}) {
            SCOPED_TRACE(testing::Message() << c.order << ", sum " << static_cast<int>(sumSize));
            const auto magnified = blurredFrame(context, true, sumSize, c.bitmapLayer, c.interlaceLayer);
            ASSERT_EQ(magnified.size(), full.size());
            const double difference = meanColourDifference(magnified, full);
            std::printf("mean difference %.3f levels\n", difference);
            EXPECT_LT(difference, 2.0);
            const GLboolean framebuffers = __GLEW_ARB_framebuffer_object;
            __GLEW_ARB_framebuffer_object = GL_FALSE;
            const auto withoutFramebuffers = blurredFrame(context, true, sumSize, c.bitmapLayer, c.interlaceLayer);
            __GLEW_ARB_framebuffer_object = framebuffers;
            EXPECT_TRUE(withoutFramebuffers == full);
        }
    }
}

namespace {
// Two overlapping half-transparent quads, the first in the picture's top-left quarter, blended
// as sprites blend.
void drawOverlappingQuads()
{
    const struct {
        float x, y;
        cVector3 colour;
        float alpha;
    } quads[] = {{0.0f, 0.0f, {1.0f, 0.2f, 0.1f}, 0.6f}, {0.25f, 0.25f, {0.2f, 0.9f, 0.5f}, 0.5f}};
    for (const auto& q : quads) {
        glColor4f(q.colour.x, q.colour.y, q.colour.z, q.alpha);
        beginScreenSpace();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        glVertex2f(q.x, q.y + 0.5f);
        glVertex2f(q.x + 0.5f, q.y + 0.5f);
        glVertex2f(q.x + 0.5f, q.y);
        glVertex2f(q.x, q.y);
        glEnd();
        endScreenSpace();
    }
}
}  // namespace

// Drawn into a buffer half the picture's size and laid over a grey ground, a layer gives the
// colours it gives drawn into the frame, in its place (the picture between bars), and leaves
// the frame's framebuffer, viewport, scissor and clear colour as they were. Where the buffer
// cannot be had (full size asked for, no framebuffer objects) it is drawn into the frame.
TEST(ReducedLayer, LaidOverTheFrameLooksAsDrawnIntoIt)
{
    cDemoOnContext context(160, 60);
    cGlContext& gl = context.gl;
    cFrame& frame = context.demo.frame;
    frame.aspect = cAspect::keep;
    frame.setWindowSize(160, 60);  // an 80 x 60 picture between two bars 40 wide
    cReducedLayer layer;
    auto drawn = [&](bool allowed, bool framebuffers) {
        cReducedLayer::allowed = allowed;
        const GLboolean saved = __GLEW_ARB_framebuffer_object;
        __GLEW_ARB_framebuffer_object = framebuffers ? saved : GL_FALSE;
        frame.clearBars();
        clearTo(0.3f);
        glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
        layer.drawSoft(2, drawOverlappingQuads);
        __GLEW_ARB_framebuffer_object = saved;
        cReducedLayer::allowed = true;
        return gl.readPixels();
    };
    const auto intoFrame = drawn(false, true);
    const auto reduced = drawn(true, true);
    EXPECT_EQ(layer.texture.width, 40);
    EXPECT_EQ(layer.texture.height, 30);
    GLint binding = -1, viewport[4] = {}, scissor[4] = {};
    GLfloat clearColour[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(binding, 0);
    for (const GLint* box : {viewport, scissor}) {
        EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{40, 0, 80, 60}));
    }
    EXPECT_FLOAT_EQ(clearColour[2], 0.3f);
    EXPECT_FLOAT_EQ(clearColour[3], 0.4f);
    // Inside each region, away from the edges the magnification softens: the first quad
    // alone, both, the second alone, the ground, a bar.
    const std::pair<int, int> probes[] = {{48, 6}, {72, 24}, {92, 39}, {112, 6}, {5, 30}};
    for (const auto& [x, y] : probes) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const std::uint32_t expected = gl.pixel(intoFrame, x, y);
        const std::uint32_t got = gl.pixel(reduced, x, y);
        for (int shift : {24, 16, 8}) EXPECT_NEAR(int((got >> shift) & 255), int((expected >> shift) & 255), 2);
    }
    EXPECT_NE(gl.pixel(intoFrame, 48, 6), gl.pixel(intoFrame, 112, 6));
    EXPECT_TRUE(drawn(true, false) == intoFrame);
}

TEST(ClearBuffer, ClearsThePictureToItsColourAndLeavesTheBarsBlack)
{
    cDemoOnContext context(160, 60);
    cGlContext& gl = context.gl;
    cDemo& demo = context.demo;
    demo.frame.aspect = cAspect::keep;
    demo.frame.setWindowSize(160, 60);  // an 80 x 60 picture between two bars 40 wide
    const struct {
        const char* name;
        cVector4 colour;
        std::uint32_t expected;
    } cases[] = {{"black", {0, 0, 0, 1}, rgba(0, 0, 0)}, {"red", {1, 0, 0, 1}, rgba(255, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo.frame.clearBars();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);  // the picture white, kept to it by the scissor
        cClearBuffer clear(c.colour);
        demo.addPart(&clear, 0.0f, 1000.0f, 0);
        drawAt(clear, 0.0f);
        demo.parts.clear();
        const auto pixels = gl.readPixels();
        for (const auto& [x, expected] :
             {std::pair{5, rgba(0, 0, 0)}, {45, c.expected}, {114, c.expected}, {155, rgba(0, 0, 0)}}) {
            EXPECT_EQ(gl.pixel(pixels, x, 30), expected) << "column " << x;
        }
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    }
}

TEST(LoadingScreen, LineIsRedUpToTheFractionAndWhiteAfter)
{
    // The loading screen presents its own frame, so it draws into an offscreen target.
    cGlContext gl(160, 120);
    cFrameTarget target;
    std::string error;
    ASSERT_TRUE(target.create(160, 120, error)) << error;
    cMainDemo demo(7);
    demo.window = &gl.window;
    demo.frame = gl.frame;
    EXPECT_EQ(demo.loadingCurve.keyCount(), 10);

    // Columns of the line left and right of the sample at u = fraction.
    auto lineColours = [&](float fraction) {
        demo.showProgress(fraction);
        const auto pixels = gl.readPixels();
        std::vector<char> columns;
        for (int x = 0; x < 160; ++x) {
            char colour = ' ';
            for (int y = 0; y < 120; ++y) {
                const std::uint32_t p = gl.pixel(pixels, x, y);
                if (red(p) > 128) colour = green(p) > 128 ? 'w' : 'r';
            }
            columns.push_back(colour);
        }
        return columns;
    };
    const auto half = lineColours(0.5f);
    EXPECT_EQ(half[10], 'r');
    EXPECT_EQ(half[70], 'r');
    EXPECT_EQ(half[110], 'w');
    EXPECT_EQ(half[150], 'w');
    const auto full = lineColours(1.0f);
    EXPECT_EQ(full[10], 'r');
    EXPECT_EQ(full[150], 'r');
    // The last frame leaves a black clear colour for the demo's first frame.
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
}

// The captured square lies inside the picture, at the size the run starts with and after
// the window is resized; outside it nothing is drawn.
TEST(RadialBlur, CaptureStaysInsideThePicture)
{
    const struct {
        int setupWidth, setupHeight, width, height, side;
    } cases[] = {
        {640, 480, 640, 480, 256},   // a listed mode, under 512 rows
        {600, 400, 600, 400, 256},   // a window: the picture is 533 x 400 between bars
        {1024, 768, 600, 400, 256},  // resized smaller after set-up
        {600, 400, 1024, 768, 512},  // and larger again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setupWidth << "x" << c.setupHeight << " then " << c.width << "x"
                                        << c.height);
        cDemoOnContext context(c.width, c.height);
        cDemo& demo = context.demo;
        cRadialBlur blur(2, 0.1f);
        demo.addPart(&blur, 0.0f, 1000.0f, 2);
        demo.frame.placeIn(c.setupWidth, c.setupHeight);
        blur.setup();
        demo.frame.placeIn(c.width, c.height);
        blur.prepare();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(blur.texture.width, c.side);
        EXPECT_EQ(viewport[2], c.side);
        EXPECT_GE(viewport[0], demo.frame.x);
        EXPECT_GE(viewport[1], demo.frame.y);
        EXPECT_LE(viewport[0] + viewport[2], demo.frame.x + demo.frame.width);
        EXPECT_LE(viewport[1] + viewport[3], demo.frame.y + demo.frame.height);
    }
}
