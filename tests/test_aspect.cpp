// SPDX-License-Identifier: MIT
// The 4:3 picture on frames of other shapes: where it lands, black bars around it, the same
// picture inside them as a 4:3 frame shows, and the stretched picture when asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "engine/frame.h"
#include "engine/main_demo.h"
#include "resources/png_loader.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
// Checks how the frame places the 4:3 picture in windows of other shapes. It does so through
// cFrame::placeIn directly, and through whole frames that the render tool writes as PNG files into
// a temporary folder and that are then decoded. brightest and meanDifference compare regions of
// decoded RGB pictures, which hold three bytes per pixel. The last test draws the loading screen
// in an offscreen GL context and reads its bars back.
const std::string tool = KESTRUNE_BINARY_DIR "/kestrune-render";

// One frame of the production from the render tool, drawn from half a second before it.
cDecodedPicture render(const cTempFolder& folder, const std::string& size, const std::string& aspect, int time)
{
    const std::string out = folder.file(size + "-" + aspect);
    // The tool runs from half a second before time, and the frame checked is the PNG named after
    // time in milliseconds; for example, 5000 gives /005000.png.
    const cRun result = runShell(tool + " --quiet --fps 10 --size " + size + " --aspect " + aspect + " --from " +
                                 std::to_string(time - 500) + " --frames " + std::to_string(time) + " --out " + out);
    cDecodedPicture picture;
    std::string error;
    char name[16];
    std::snprintf(name, sizeof name, "/%06d.png", time);
    // These checks do not return on failure, so each caller asserts the width before it reads any
    // pixels.
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(decodePng(out + name, defaultMaxPictureSide, picture, error)) << error;
    return picture;
}

struct cRegion {
    int left, top, width, height;
};

// Returns the highest channel value in the region, where 0 means all of it is pure black. x counts
// bytes, three per pixel, so a region with left 80 and width 480 reads bytes 240 to 1679 of each
// row.
int brightest(const cDecodedPicture& picture, const cRegion& region)
{
    int level = 0;
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left * 3; x < (region.left + region.width) * 3; ++x) {
            level = std::max<int>(level, picture.pixels[static_cast<std::size_t>(y * picture.width * 3 + x)]);
        }
    }
    return level;
}

// Mean difference of the channels, in levels of 255, between a region of one picture and the
// whole of another of the region's size.
double meanDifference(const cDecodedPicture& picture, const cRegion& region, const cDecodedPicture& whole)
{
    double sum = 0.0;
    for (int y = 0; y < region.height; ++y) {
        for (int x = 0; x < region.width * 3; ++x) {
            const int a =
                picture.pixels[static_cast<std::size_t>((region.top + y) * picture.width * 3 + region.left * 3 + x)];
            const int b = whole.pixels[static_cast<std::size_t>(y * whole.width * 3 + x)];
            sum += std::abs(a - b);
        }
    }
    // The sum is divided by the number of channel values; a 480x360 region has 518400 of them.
    return sum / (static_cast<double>(region.width) * region.height * 3.0);
}
}  // namespace

// For 1920x1080 the height stays 1080 and the width is 1080*4/3 = 1440, at (1920-1440)/2 = 240.
// For 1366x768 the width is 1024, at 342/2 = 171. For 1280x1024 the width stays and the height is
// 960, at 32. For 641x480 the spare column rounds the offset down to 0.
TEST(AspectKept, PictureIsTheLargestCentred4x3Rectangle)
{
    const struct {
        int windowWidth, windowHeight;
        cAspect aspect;
        int x, y, width, height;
    } cases[] = {
        {1920, 1080, cAspect::keep, 240, 0, 1440, 1080}, {1366, 768, cAspect::keep, 171, 0, 1024, 768},
        {640, 480, cAspect::keep, 0, 0, 640, 480},       {1280, 1024, cAspect::keep, 0, 32, 1280, 960},
        {641, 480, cAspect::keep, 0, 0, 640, 480},       {1, 1, cAspect::keep, 0, 0, 1, 1},
        {1920, 1080, cAspect::fill, 0, 0, 1920, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        cFrame frame;
        frame.aspect = c.aspect;
        frame.placeIn(c.windowWidth, c.windowHeight);
        EXPECT_EQ(frame.x, c.x);
        EXPECT_EQ(frame.y, c.y);
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
        EXPECT_EQ(frame.windowWidth, c.windowWidth);
        EXPECT_EQ(frame.windowHeight, c.windowHeight);
    }
    cAspect aspect = cAspect::keep;
    EXPECT_TRUE(parseAspect("fill", aspect));
    EXPECT_EQ(aspect, cAspect::fill);
    // A rejected name leaves the previous value in place.
    EXPECT_FALSE(parseAspect("sideways", aspect));
    EXPECT_EQ(aspect, cAspect::fill);
}

// The logo, the cube field under the blur and the interlace, the credits' circle, the finale;
// bars beside a wide picture and above and below a tall one.
TEST(AspectKept, OtherShapesShowThe4x3PictureBetweenBlackBars)
{
    // Each case gives the picture's region in the kept frame and its two bars; for example,
    // 480x400 holds a 480x360 picture with 20-row bars above and below.
    const struct {
        int width, height, time;
        cRegion picture;
        cRegion bars[2];
    } cases[] = {
        {640, 360, 5000, {80, 0, 480, 360}, {{0, 0, 80, 360}, {560, 0, 80, 360}}},
        {640, 360, 40000, {80, 0, 480, 360}, {{0, 0, 80, 360}, {560, 0, 80, 360}}},
        {640, 360, 100000, {80, 0, 480, 360}, {{0, 0, 80, 360}, {560, 0, 80, 360}}},
        {640, 360, 150000, {80, 0, 480, 360}, {{0, 0, 80, 360}, {560, 0, 80, 360}}},
        {1920, 1080, 5000, {240, 0, 1440, 1080}, {{0, 0, 240, 1080}, {1680, 0, 240, 1080}}},
        {480, 400, 40000, {0, 20, 480, 360}, {{0, 0, 480, 20}, {0, 380, 480, 20}}},
    };
    cTempFolder folder;
    for (const auto& c : cases) {
        const auto size = [](int width, int height) { return std::to_string(width) + "x" + std::to_string(height); };
        SCOPED_TRACE(testing::Message() << size(c.width, c.height) << " at " << c.time << " ms");
        const cDecodedPicture kept = render(folder, size(c.width, c.height), "keep", c.time);
        // The same moment rendered in a frame of exactly the picture's size is the reference the
        // kept picture must match.
        const cDecodedPicture fourByThree = render(folder, size(c.picture.width, c.picture.height), "keep", c.time);
        ASSERT_EQ(kept.width, c.width);
        ASSERT_EQ(fourByThree.width, c.picture.width);
        for (const cRegion& bar : c.bars) EXPECT_EQ(brightest(kept, bar), 0);
        EXPECT_GT(brightest(kept, c.picture), 0) << "the picture shows";
        // Measured: exactly the same but for a few pixels of the blurred cube field at 40 s
        // (mean 0.00014).
        EXPECT_LT(meanDifference(kept, c.picture, fourByThree), 0.01);
    }
}

TEST(AspectKept, FillStretchesThePictureOverTheWholeFrame)
{
    cTempFolder folder;
    for (int time : {5000, 100000}) {
        SCOPED_TRACE(testing::Message() << time << " ms");
        const cDecodedPicture filled = render(folder, "640x360", "fill", time);
        ASSERT_EQ(filled.width, 640);
        // Under fill, the columns that hold bars under keep must show something.
        EXPECT_GT(brightest(filled, {0, 0, 80, 360}), 0);
        EXPECT_GT(brightest(filled, {560, 0, 80, 360}), 0);
    }
}

TEST(AspectKept, FourByThreeFramesAreTheSameWithEitherAspect)
{
    cTempFolder folder;
    for (int time : {40000, 150000}) {
        SCOPED_TRACE(testing::Message() << time << " ms");
        // A 480x360 frame is already 4:3, so keep and fill must give identical bytes.
        EXPECT_TRUE(render(folder, "480x360", "keep", time).pixels == render(folder, "480x360", "fill", time).pixels);
    }
}

TEST(AspectKept, LoadingScreenKeepsTheBarsBlack)
{
    cGlContext gl(320, 180);
    cMainDemo demo(1u);
    demo.frame.setWindowSize(320, 180);
    // White goes under everything, so any pixel the loading screen leaves unpainted fails the bar
    // check. The bars are x < 40 and x >= 280, around the 240-wide picture (180*4/3) centred in
    // 320.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    demo.frame.setProjection();
    demo.showProgress(0.5f);
    const std::vector<std::uint8_t> pixels = gl.readPixels();
    bool lineShows = false;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The low byte is dropped before the comparison, so only the upper three bytes must be
            // zero.
            const std::uint32_t colour = gl.pixel(pixels, x, y) >> 8;
            if (x < 40 || x >= 280) {
                ASSERT_EQ(colour, 0u) << x << ", " << y;
            } else {
                lineShows = lineShows || colour != 0;
            }
        }
    }
    EXPECT_TRUE(lineShows);
}
