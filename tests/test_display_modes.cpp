// The mode list from tables of platform modes: which modes become rows, their text, and the
// row selected at start.
#include <gtest/gtest.h>

#include "app/display_modes.h"

namespace {
// Width, height, bits, bytes per pixel, refresh rate.
cDisplayMode argb(int w, int h, int hz) { return {w, h, 32, 4, hz}; }
cDisplayMode x11Depth24(int w, int h, int hz) { return {w, h, 24, 4, hz}; }

struct cModeCase {
    const char* name;
    std::vector<cDisplayMode> platform;
    std::optional<cDisplayMode> desktop;
    std::vector<std::string> rows;
    int selected;
};

const cModeCase modeCases[] = {
    {"the last 800- or 1024-wide row is selected",
     {argb(800, 600, 60), argb(1024, 768, 60), argb(1024, 768, 75)}, argb(1024, 768, 60),
     {"800x600@60 Hz", "1024x768@60 Hz", "1024x768@75 Hz"}, 2},
    {"an 800-wide row after the 1024-wide ones wins",
     {argb(1024, 768, 60), argb(800, 600, 60), argb(1280, 720, 60)}, std::nullopt,
     {"1024x768@60 Hz", "800x600@60 Hz", "1280x720@60 Hz"}, 1},
    {"a repeated mode gives one row, the first",
     {argb(1024, 768, 60), argb(640, 480, 60), argb(1024, 768, 60)}, std::nullopt,
     {"1024x768@60 Hz", "640x480@60 Hz"}, 0},
    {"the same mode with both 4-byte formats gives one row",
     {x11Depth24(1280, 1024, 60), argb(1280, 1024, 60)}, std::nullopt, {"1280x1024@60 Hz"}, 0},
    {"16-, 15-, 8- and packed 24-bit modes are never listed",
     {{800, 600, 16, 2, 60}, {800, 600, 15, 2, 60}, {1024, 768, 8, 1, 60}, {1024, 768, 24, 3, 60},
      x11Depth24(1280, 1024, 0)},
     std::nullopt, {"1280x1024@0 Hz"}, 0},
    {"without an 800- or 1024-wide row the first is selected, platform order kept",
     {argb(1920, 1080, 60), argb(640, 480, 60)}, std::nullopt, {"1920x1080@60 Hz", "640x480@60 Hz"}, 0},
    {"modes differing only in refresh rate are separate rows",
     {argb(640, 480, 60), argb(640, 480, 72)}, std::nullopt, {"640x480@60 Hz", "640x480@72 Hz"}, 0},
    {"no mode at all falls back to the desktop",
     {}, x11Depth24(1920, 1080, 60), {"1920x1080@60 Hz"}, 0},
    {"no 32-bit mode falls back to the desktop",
     {{800, 600, 16, 2, 60}}, argb(1366, 768, 0), {"1366x768@0 Hz"}, 0},
};
}

TEST(DisplayModes, RowsAndSelectionFollowThePlatformTable)
{
    for (const cModeCase& c : modeCases) {
        SCOPED_TRACE(c.name);
        const std::optional<cModeList> list = buildModeList(c.platform, c.desktop);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->rows, c.rows);
        ASSERT_EQ(list->modes.size(), c.rows.size());
        EXPECT_EQ(list->selected, c.selected);
        for (const cDisplayMode& mode : list->modes) EXPECT_EQ(mode.bitsPerPixel, 32);
    }
}

TEST(DisplayModes, SelectedRowCarriesItsOwnMode)
{
    const std::optional<cModeList> list =
        buildModeList({argb(800, 600, 60), argb(1024, 768, 60), argb(1024, 768, 75)}, std::nullopt);
    ASSERT_TRUE(list.has_value());
    const cDisplayMode& mode = list->modes[static_cast<std::size_t>(list->selected)];
    EXPECT_EQ(mode.width, 1024);
    EXPECT_EQ(mode.height, 768);
    EXPECT_EQ(mode.refreshRate, 75);
}

TEST(DisplayModes, NothingToOfferIsAnError)
{
    EXPECT_FALSE(buildModeList({}, std::nullopt).has_value());
    EXPECT_FALSE(buildModeList({{640, 480, 16, 2, 60}}, std::nullopt).has_value());
}
