#include "app/window.h"

#include <GL/glew.h>
#include <SDL.h>

#include "app/faults.h"
#include "base/report.h"

namespace {
void reportFailure(const char* call, const std::string& reason)
{
    report(cSeverity::error, "", std::string("Error: ") + call + "() failed: " + reason);
}

// A refusal is said and the run goes on: adaptive falls back to plain vsync, the others leave
// the driver's default.
void applyVsync(cVsync vsync)
{
    const struct {
        int interval;
        const char* name;
    } settings[] = {{1, "on"}, {0, "off"}, {-1, "adaptive"}};
    const auto& wanted = settings[static_cast<int>(vsync)];
    if (SDL_GL_SetSwapInterval(wanted.interval) == 0) return;
    const std::string reason = SDL_GetError();
    if (vsync == cVsync::adaptive && SDL_GL_SetSwapInterval(1) == 0) {
        report(cSeverity::warning, "", "the driver refuses --vsync adaptive (" + reason + "); using on");
        return;
    }
    report(cSeverity::warning, "",
           std::string("the driver refuses --vsync ") + wanted.name + " (" + reason + "); keeping its default");
}
}

bool cWindow::create(const std::string& newTitle, int newWidth, int newHeight, bool newFullscreen,
                     int newRefreshRate)
{
    title = newTitle;
    width = newWidth;
    height = newHeight;
    fullscreen = newFullscreen;
    refreshRate = newRefreshRate;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reportFailure("SDL_Init", SDL_GetError());
        fullscreen = false;
        return false;
    }
    exitWhenDisplayLost();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // The size is the client area, so the viewport covers exactly what the viewer sees. Full
    // screen starts hidden, so the display switches once, straight to the chosen mode.
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= fullscreen ? SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        reportFailure("SDL_CreateWindow", SDL_GetError());
        destroy();
        return false;
    }
    if (fullscreen) {
        // Ask for the chosen mode; refresh rate 0 lets the display keep its own.
        SDL_DisplayMode mode = {};
        SDL_GetWindowDisplayMode(window, &mode);
        mode.w = width;
        mode.h = height;
        mode.refresh_rate = refreshRate;
        SDL_SetWindowDisplayMode(window, &mode);
        SDL_ShowWindow(window);
        SDL_ShowCursor(SDL_DISABLE);
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        reportFailure("SDL_GL_CreateContext", SDL_GetError());
        destroy();
        return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        reportFailure("SDL_GL_MakeCurrent", SDL_GetError());
        destroy();
        return false;
    }
    // SDL may make the context through EGL (its Wayland driver, X11 forced to EGL, and now and
    // then X11 under load); GLEW then finds no GLX display, but it has loaded the GL entry
    // points first.
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
        reportFailure("glewInit", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        destroy();
        return false;
    }
    if (vsync) applyVsync(*vsync);
    return true;
}

void cWindow::handleEvents()
{
    // A stop signal closes the window as the viewer's close does.
    if (stopSignal() && windowProc) windowProc({cWindowEvent::cKind::close, false});
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!windowProc) continue;
        if (event.type == SDL_KEYDOWN) {
            windowProc({cWindowEvent::cKind::keyDown, event.key.keysym.sym == SDLK_ESCAPE});
        } else if (event.type == SDL_QUIT ||
                   (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            windowProc({cWindowEvent::cKind::close, false});
        } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                     event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            windowProc({cWindowEvent::cKind::focus, false});
        }
    }
}

void cWindow::swapBuffers()
{
    if (window) SDL_GL_SwapWindow(window);
}

void cWindow::destroy()
{
    if (fullscreen) {
        // Leaving full screen gives the desktop its own mode back.
        if (window) SDL_SetWindowFullscreen(window, 0);
        SDL_ShowCursor(SDL_ENABLE);
        fullscreen = false;
    }
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}
