#pragma once
// The demo's window and its OpenGL context. Only window.cpp talks to SDL; the engine and
// the parts see the size, the projection and the buffer swap.
#include <string>

#include "engine/demo.h"

struct SDL_Window;

// What the run loop tells the window procedure about; other platform events are dropped.
struct cWindowEvent {
    enum class cKind { keyDown, close, focus };
    cKind kind;
    bool escape = false;
};

class cWindow {
public:
    std::string title;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int refreshRate = 0;
    cWindowProc windowProc = nullptr;

    // Opens the window (switching the display for full screen) with a current GL context;
    // false after an "Error: <call>() failed" report, with everything undone.
    bool create(const std::string& newTitle, cWindowProc proc, int newWidth, int newHeight,
                bool newFullscreen, int newRefreshRate);
    // Hands every pending event to the window procedure, so a slow frame never queues input.
    void handleEvents();
    void setProjection();
    void swapBuffers();
    void destroy();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
};
