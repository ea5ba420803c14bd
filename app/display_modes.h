#pragma once
// The display modes the startup dialog offers: the platform's 32-bit modes in its own order,
// one row per (width, height, bits, refresh rate), and the row selected at start.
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

struct cModeList {
    std::vector<cDisplayMode> modes;
    // Row texts, "%dx%d@%d Hz", one per mode.
    std::vector<std::string> rows;
    int selected = 0;
};

// Builds the list from the platform's modes; with no 32-bit mode the desktop's current mode
// becomes the only row. Empty when there is neither.
std::optional<cModeList> buildModeList(const std::vector<cDisplayMode>& platformModes,
                                       const std::optional<cDisplayMode>& desktop);

// Asks SDL for the primary display's modes and builds the list; false with a reason when
// not even the desktop's mode can be read. Leaves SDL's video initialised for the window.
bool enumerateModes(cModeList& list, std::string& error);
