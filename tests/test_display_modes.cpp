// SPDX-License-Identifier: MIT
// The mode list from tables of platform modes: which modes become rows, their text and order,
// the row selected at start, and the row a requested mode selects.
#include <gtest/gtest.h>

#include "app/display_modes.h"

namespace {
// Width, height, bits, bytes per pixel, refresh rate.
cDisplayMode argb(int w, int h, int hz) { return {w, h, 32, 4, hz}; }
// A 24-bit depth with 4 bytes per pixel is kept and merges with the 32-bit mode of the same size
// and rate. The listed mode then reports 32 bits, as checked below.
cDisplayMode x11Depth24(int w, int h, int hz) { return {w, h, 24, 4, hz}; }

struct cModeCase {
    const char* name;
    std::vector<cDisplayMode> platform;
    std::optional<cDisplayMode> desktop;
    std::vector<std::string> rows;
    // Index into rows of the row selected at start.
    int selected;
};

// Rows ascend by width, then height, then rate. The selected row is the last one 1024 wide, or
// else the last one 800 wide, or else row 0. A rate of 0 is shown as the size alone. The desktop
// mode is used only when no 4-byte mode survives.
const cModeCase modeCases[] = {
    {"the last 800- or 1024-wide row is selected",
     {argb(800, 600, 60), argb(1024, 768, 60), argb(1024, 768, 75)},
     argb(1024, 768, 60),
     {"800x600@60 Hz", "1024x768@60 Hz", "1024x768@75 Hz"},
     2},
    {"the platform's order does not matter: rows ascend and 1024 wide wins over 800",
     {argb(1024, 768, 60), argb(800, 600, 60), argb(1280, 720, 60)},
     std::nullopt,
     {"800x600@60 Hz", "1024x768@60 Hz", "1280x720@60 Hz"},
     1},
    {"largest first, as SDL lists them: ascending rows, 1024x768 at its highest rate selected",
     {argb(1920, 1080, 60), argb(1280, 1024, 75), argb(1280, 1024, 60), argb(1024, 768, 75), argb(1024, 768, 70),
      argb(1024, 768, 60), argb(800, 600, 72), argb(800, 600, 60), argb(640, 480, 60)},
     argb(1920, 1080, 60),
     {"640x480@60 Hz", "800x600@60 Hz", "800x600@72 Hz", "1024x768@60 Hz", "1024x768@70 Hz", "1024x768@75 Hz",
      "1280x1024@60 Hz", "1280x1024@75 Hz", "1920x1080@60 Hz"},
     5},
    {"rows of one width ascend by height",
     {argb(1280, 1024, 60), argb(1280, 720, 60), argb(1280, 800, 60)},
     std::nullopt,
     {"1280x720@60 Hz", "1280x800@60 Hz", "1280x1024@60 Hz"},
     0},
    {"a repeated mode gives one row",
     {argb(1024, 768, 60), argb(640, 480, 60), argb(1024, 768, 60)},
     std::nullopt,
     {"640x480@60 Hz", "1024x768@60 Hz"},
     1},
    {"the same mode with both 4-byte formats gives one row",
     {x11Depth24(1280, 1024, 60), argb(1280, 1024, 60)},
     std::nullopt,
     {"1280x1024@60 Hz"},
     0},
    {"16-, 15-, 8- and packed 24-bit modes are never listed",
     {{800, 600, 16, 2, 60},
      {800, 600, 15, 2, 60},
      {1024, 768, 8, 1, 60},
      {1024, 768, 24, 3, 60},
      x11Depth24(1280, 1024, 0)},
     std::nullopt,
     {"1280x1024"},
     0},
    {"a mode whose rate is unknown is listed by its size alone",
     {argb(1280, 1024, 0), argb(800, 600, 60)},
     std::nullopt,
     {"800x600@60 Hz", "1280x1024"},
     0},
    {"without an 800- or 1024-wide row the first, smallest, is selected",
     {argb(1920, 1080, 60), argb(640, 480, 60)},
     std::nullopt,
     {"640x480@60 Hz", "1920x1080@60 Hz"},
     0},
    {"modes differing only in refresh rate are separate rows",
     {argb(640, 480, 60), argb(640, 480, 72)},
     std::nullopt,
     {"640x480@60 Hz", "640x480@72 Hz"},
     0},
    {"no mode at all falls back to the desktop", {}, x11Depth24(1920, 1080, 60), {"1920x1080@60 Hz"}, 0},
    {"no 32-bit mode falls back to the desktop", {{800, 600, 16, 2, 60}}, argb(1366, 768, 0), {"1366x768"}, 0},
};
}

TEST(DisplayModes, RowsAndSelectionFollowThePlatformTable)
{
    for (const cModeCase& c : modeCases) {
        SCOPED_TRACE(c.name);
        const std::optional<cModeList> list = buildModeList(c.platform, c.desktop);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->rows, c.rows);
        // modes runs parallel to rows, one mode for each row.
        ASSERT_EQ(list->modes.size(), c.rows.size());
        EXPECT_EQ(list->selected, c.selected);
        // Even modes taken from a depth-24 entry or from the desktop are stored as 32-bit.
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

// With no usable mode and no desktop to fall back on, no list is built at all.
TEST(DisplayModes, NothingToOfferIsAnError)
{
    EXPECT_FALSE(buildModeList({}, std::nullopt).has_value());
    // A lone 16-bit mode is never listed, and without a desktop nothing is left.
    EXPECT_FALSE(buildModeList({{640, 480, 16, 2, 60}}, std::nullopt).has_value());
}

TEST(DisplayModes, ARequestSelectsItsRowAddsOneForAWindowAndIsRefusedFullScreenWhenNotOffered)
{
    // Sorted rows are 640x480@60, 1024x768@60, 1024x768@75 and 1152x864, the last one without a
    // rate because its rate is 0.
    const std::vector<cDisplayMode> platform = {argb(1152, 864, 0), argb(1024, 768, 75), argb(1024, 768, 60),
                                                argb(640, 480, 60)};
    // Appended to every refusal, which ends with a space, and lists the rows in their sorted
    // order.
    const std::string offered = "(it offers 640x480@60 Hz, 1024x768@60 Hz, 1024x768@75 Hz, 1152x864)";
    const struct {
        cModeRequest request;
        bool fullscreen;
        const char* selected;  // the selected row's text, or what is wrong
        // Index of the row inserted for a window-only request, or -1 when no row is inserted.
        int addedRow;
    } cases[] = {
        {{1024, 768, 0}, false, "1024x768@75 Hz", -1},
        {{1024, 768, 60}, true, "1024x768@60 Hz", -1},
        {{640, 480, 0}, true, "640x480@60 Hz", -1},
        {{1152, 864, 0}, true, "1152x864", -1},
        {{800, 600, 0}, false, "800x600", 1},
        {{1024, 768, 85}, false, "1024x768@85 Hz", 3},
        {{1024, 768, 85}, true, "the display offers no 1024x768@85 Hz mode for full screen ", -1},
        {{800, 600, 0}, true, "the display offers no 800x600 mode for full screen ", -1},
    };
    for (const auto& c : cases) {
        // The case's index, from its offset in the array, names it in failure output.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // A fresh list for each case, because a successful selection moves selected and may insert
        // a row.
        std::optional<cModeList> list = buildModeList(platform, std::nullopt);
        ASSERT_TRUE(list.has_value());
        std::string error;
        if (selectRequestedMode(*list, c.request, c.fullscreen, error)) {
            EXPECT_EQ(list->rows[static_cast<std::size_t>(list->selected)], c.selected);
            EXPECT_EQ(list->rows.size(), platform.size() + (c.addedRow >= 0 ? 1 : 0));
        } else {
            EXPECT_EQ(error, c.selected + offered);
        }
        // Checked on both paths: a refusal leaves addedRow at -1.
        EXPECT_EQ(list->addedRow, c.addedRow);
        // An inserted row also adds its mode, so the two lists stay the same length.
        EXPECT_EQ(list->modes.size(), list->rows.size());
    }
}

// The dialog may list a size the display lacks, for a window; ticking "Fullscreen" on it must
// not reach the display switch.
TEST(DisplayModes, ARowAddedForAWindowIsNotOfferedForFullScreen)
{
    std::optional<cModeList> list = buildModeList({argb(1024, 768, 60), argb(640, 480, 60)}, std::nullopt);
    ASSERT_TRUE(list.has_value());
    std::string error;
    // Inserts an 800x600 row for a window, which the display itself does not offer.
    ASSERT_TRUE(selectRequestedMode(*list, {800, 600, 0}, false, error));
    EXPECT_TRUE(offersFullscreen(*list, {1024, 768, 60}, error));
    // The inserted row is refused for full screen, and the message lists only the display's own
    // modes.
    EXPECT_FALSE(offersFullscreen(*list, {800, 600, 0}, error));
    EXPECT_EQ(error, "the display offers no 800x600 mode for full screen (it offers 640x480@60 Hz, 1024x768@60 Hz)");
}
