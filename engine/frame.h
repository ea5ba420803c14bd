// SPDX-License-Identifier: MIT
#pragma once
// The picture the parts draw: its size in pixels and the scene projection over it. The run
// sets it from the chosen mode, the offline renderer from its target, so parts never ask the
// window. The production is authored for 4:3, so by default the picture is the largest 4:3
// rectangle centred in the window, with black bars around it.
#include <string>

enum class cAspect { keep, fill };

// "keep" or "fill", as the command lines take them; false for anything else.
bool parseAspect(const std::string& text, cAspect& aspect);

struct cFrame {
    // The picture: its size and its lower-left corner in the window.
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    cAspect aspect = cAspect::keep;

    // Places the picture in a window of this size for the aspect, without touching the GL.
    void placeIn(int newWindowWidth, int newWindowHeight);
    // The one call when the window gets its size or a new one: places the picture and sets
    // the projection over it.
    void setWindowSize(int newWindowWidth, int newWindowHeight);
    bool coversWindow() const { return width == windowWidth && height == windowHeight; }
    // Viewport and scissor over the picture, the scenes' 45 degree perspective and an identity
    // model-view, which is the matrix mode left current.
    void setProjection() const;
    // Clears what lies outside the picture to black; nothing when the picture fills the window.
    void clearBars() const;
};
