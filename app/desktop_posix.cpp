// SPDX-License-Identifier: MIT
#include "app/desktop.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <SDL.h>

std::string chooseDialogDesktop()
{
    // The dialog draws through X11, so only an X display will do: without one SDL would fall
    // back to its invisible offscreen driver (SDL_VIDEODRIVER still overrides this).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return "no X display";
}

// Before the window manager reads the state, or by asking it.
void showOnTaskBar(Fl_Window* window)
{
    const Window id = fl_xid(window);
    const Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
    XDeleteProperty(fl_display, id, state);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_SKIP_TASKBAR", False));
    event.xclient.data.l[3] = 1;  // from a normal application
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(fl_display);
}

void closeDialogDesktop() { fl_close_display(); }
