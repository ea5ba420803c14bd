// SPDX-License-Identifier: MIT
#include "app/desktop.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <SDL.h>

std::string chooseDialogDesktop()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "windows");
    return "no desktop";
}

void showOnTaskBar(Fl_Window* window)
{
    // A tool window stays off the task bar; an application window is on it. Windows reads the
    // style when the window is shown, hence the hide and show.
    const HWND handle = fl_xid(window);
    const LONG_PTR style = GetWindowLongPtr(handle, GWL_EXSTYLE);
    ShowWindow(handle, SW_HIDE);
    SetWindowLongPtr(handle, GWL_EXSTYLE, (style & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW);
    ShowWindow(handle, SW_SHOW);
}

void closeDialogDesktop()
{
    // FLTK holds no connection on Windows.
}
