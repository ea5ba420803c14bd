// SPDX-License-Identifier: MIT
#pragma once
// The demo's window and its OpenGL context. Only window.cpp talks to SDL; the engine sees the
// screen interface, the parts the frame the engine hands them.
#include <optional>
#include <string>

#include "engine/platform.h"

struct SDL_Window;

// What the run loop tells the window procedure about; other platform events are dropped.
struct cWindowEvent {
    enum class cKind { keyDown, close, focus, resize };
    // The keys the player acts on; F11 and Alt+Enter both say fullscreen.
    enum class cKey { other, escape, space, left, right, fullscreen };
    cKind kind;
    cKey key = cKey::other;
    // The drawable's new size, for a resize.
    int width = 0;
    int height = 0;
};

// How buffer swaps wait for the display: swap intervals 1, 0 and -1 (late frames swap at once).
enum class cVsync { on, off, adaptive };

// Handles one window event of the run loop (keys, closing).
using cWindowProc = void (*)(const cWindowEvent& event);

class cWindow : public cScreen {
public:
    std::string title;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int refreshRate = 0;
    cWindowProc windowProc = nullptr;
    // Set before create; nothing leaves the driver's default (the offline renderer never swaps).
    std::optional<cVsync> vsync;

    explicit cWindow(cWindowProc proc = nullptr) : windowProc(proc) {}
    // Opens the window (switching the display for full screen) with a current GL context;
    // false after an "Error: <call>() failed" report, with everything undone.
    bool create(const std::string& newTitle, int newWidth, int newHeight, bool newFullscreen,
                int newRefreshRate) override;
    // Hands every pending event to the window procedure, so a slow frame never queues input.
    void handleEvents() override;
    void swapBuffers() override;
    void destroy() override;
    // Switches between window and full screen on the same window and GL context, so the
    // scenes' textures and programs stay; the new size comes as a resize event. False, after
    // a warning, when the platform refuses.
    bool toggleFullscreen();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    // Full screen at the chosen mode when it started so, else over the desktop as it is.
    bool modeSwitch = false;
};
