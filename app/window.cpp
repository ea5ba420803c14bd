// SPDX-License-Identifier: MIT
#include "app/window.h"

#include <GL/glew.h>

#include <SDL.h>

#include "app/faults.h"
#include "base/report.h"

namespace {
cWindowEvent::cKey keyOf(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.sym) {
    case SDLK_ESCAPE: return cWindowEvent::cKey::escape;
    case SDLK_SPACE: return cWindowEvent::cKey::space;
    case SDLK_LEFT: return cWindowEvent::cKey::left;
    case SDLK_RIGHT: return cWindowEvent::cKey::right;
    case SDLK_F11: return cWindowEvent::cKey::fullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return (key.keysym.mod & KMOD_ALT) ? cWindowEvent::cKey::fullscreen : cWindowEvent::cKey::other;
    default: return cWindowEvent::cKey::other;
    }
}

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
        report(cSeverity::warning, "", "the driver refuses adaptive vsync (" + reason + "); using vsync on");
        return;
    }
    report(cSeverity::warning, "",
           std::string("the driver refuses vsync ") + wanted.name + " (" + reason + "); keeping its default");
}
}

bool cWindow::create(const std::string& newTitle, int newWidth, int newHeight, bool newFullscreen, int newRefreshRate)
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
    modeSwitch = fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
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
    if (stopSignal() && windowProc) windowProc({cWindowEvent::cKind::close});
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!windowProc) continue;
        if (event.type == SDL_KEYDOWN) {
            // A held key repeats only the seeks; pause or full screen flickering on a held
            // key helps no one.
            const cWindowEvent::cKey key = keyOf(event.key);
            const bool repeats = key == cWindowEvent::cKey::left || key == cWindowEvent::cKey::right;
            if (!event.key.repeat || repeats) windowProc({cWindowEvent::cKind::keyDown, key});
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int drawableWidth = 0;
            int drawableHeight = 0;
            SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
            windowProc({cWindowEvent::cKind::resize, cWindowEvent::cKey::other, drawableWidth, drawableHeight});
        } else if (event.type == SDL_QUIT ||
                   (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            windowProc({cWindowEvent::cKind::close});
        } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                     event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            windowProc({cWindowEvent::cKind::focus});
        }
    }
}

void cWindow::swapBuffers()
{
    if (window) SDL_GL_SwapWindow(window);
}

bool cWindow::toggleFullscreen()
{
    if (!window) return false;
    const Uint32 flag = fullscreen ? 0 : (modeSwitch ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(window, flag) != 0) {
        report(cSeverity::warning, "", std::string("cannot switch full screen (") + SDL_GetError() + ")");
        return false;
    }
    fullscreen = !fullscreen;
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
    return true;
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
