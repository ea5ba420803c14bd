// SPDX-License-Identifier: MIT
#pragma once
// The display modes the startup dialog offers: the platform's 32-bit modes in ascending order
// of width, height and refresh rate, one row per (width, height, bits, refresh rate), and the
// row selected at start.
#include <optional>
#include <string>
#include <vector>

// One mode as the platform reports it; bytesPerPixel tells the X11 depth-24 modes whose
// pixels take 4 bytes apart from true 24-bit ones.
struct cDisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    int refreshRate = 0;
};

// A mode asked for on the command line; refreshRate 0 means the highest rate listed for the size.
struct cModeRequest {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

struct cModeList {
    std::vector<cDisplayMode> modes;
    // Row texts, "%dx%d@%d Hz" one per mode, or "%dx%d" for a mode whose rate is unknown (0).
    std::vector<std::string> rows;
    int selected = 0;
    // The row added for a window of a size the display does not offer, -1 when none.
    int addedRow = -1;
};

// Builds the list from the platform's modes, in any order; with no 32-bit mode the desktop's
// current mode becomes the only row. Empty when there is neither. The selected row is the last
// one 800 or 1024 wide: 1024x768 at its highest rate where the display offers it.
std::optional<cModeList> buildModeList(const std::vector<cDisplayMode>& platformModes,
                                       const std::optional<cDisplayMode>& desktop);

// Asks SDL for the primary display's modes and builds the list; false with a reason when
// not even the desktop's mode can be read. Leaves SDL's video initialised for the window.
bool enumerateModes(cModeList& list, std::string& error);

// Selects the row a request names: the exact mode, or the size at its highest listed rate. A
// mode the display lacks gets a row of its own for a window; full screen refuses it.
bool selectRequestedMode(cModeList& list, const cModeRequest& request, bool fullscreen, std::string& error);

// Whether full screen can switch to the mode: any listed row but one added for a window; when
// not, the reason names the modes there are.
bool offersFullscreen(const cModeList& list, const cModeRequest& mode, std::string& error);
