// SPDX-License-Identifier: MIT
#pragma once
// The startup dialog: the title picture, the list of display modes, the "Fullscreen" box and
// the buttons "Run" and "Cancel". Shown before any window, GL context or audio device.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/display_modes.h"

// What "Run" hands to the demo.
struct cDialogChoice {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool fullscreen = false;
};

// Red, green, blue bytes, top row first, as the picture box draws them.
struct cBitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Decodes an uncompressed 24-bit BMP; false with a one-line reason naming `name` when the
// headers or sizes do not hold together.
bool decodeBitmap(const unsigned char* bytes, std::size_t size, const std::string& name, cBitmap& bitmap,
                  std::string& error);

// Runs the dialog until "Run", "Cancel", Enter or Escape, with the list's selected row and the
// "Fullscreen" box as given; empty when cancelled. Enter presses the focused button, "Run" when
// no button has the focus. FLTK's display connection is closed again before this returns, so
// the demo's window starts on its own.
std::optional<cDialogChoice> showDialog(const cModeList& modes, bool fullscreen);
