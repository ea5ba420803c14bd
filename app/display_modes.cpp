// SPDX-License-Identifier: MIT
#include "app/display_modes.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include <SDL.h>

#include "app/desktop.h"

namespace {
// X11 reports its 4-byte pixels as depth 24; those are the 32-bit modes elsewhere.
bool is32Bit(const cDisplayMode& mode) { return mode.bitsPerPixel == 32 || mode.bytesPerPixel == 4; }

bool sameRow(const cDisplayMode& a, const cDisplayMode& b)
{
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.refreshRate == b.refreshRate;
}

std::string rowText(const cDisplayMode& mode)
{
    // A display that knows no rate (a virtual one, Wine's) gets the size alone.
    char text[64];
    if (mode.refreshRate > 0) {
        std::snprintf(text, sizeof text, "%dx%d@%d Hz", mode.width, mode.height, mode.refreshRate);
    } else {
        std::snprintf(text, sizeof text, "%dx%d", mode.width, mode.height);
    }
    return text;
}

bool ascending(const cDisplayMode& a, const cDisplayMode& b)
{
    return std::tie(a.width, a.height, a.refreshRate) < std::tie(b.width, b.height, b.refreshRate);
}

// Keeps the rows in ascending order, whatever order the platform lists its modes in; the
// index of the new row, or of the one already there.
int addRow(cModeList& list, cDisplayMode mode)
{
    mode.bitsPerPixel = 32;
    const auto at = std::lower_bound(list.modes.begin(), list.modes.end(), mode, ascending);
    const int row = static_cast<int>(at - list.modes.begin());
    if (at != list.modes.end() && sameRow(*at, mode)) return row;
    list.modes.insert(at, mode);
    list.rows.insert(list.rows.begin() + row, rowText(mode));
    return row;
}

// The last listed row of the request's size and rate (any rate when it names none), skipping
// a row added for a window; -1 when there is none.
int findRow(const cModeList& list, const cModeRequest& request)
{
    int found = -1;
    for (std::size_t i = 0; i < list.modes.size(); ++i) {
        const cDisplayMode& mode = list.modes[i];
        if (static_cast<int>(i) != list.addedRow && mode.width == request.width && mode.height == request.height &&
            (request.refreshRate == 0 || mode.refreshRate == request.refreshRate)) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

cDisplayMode fromSdl(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
            static_cast<int>(SDL_BYTESPERPIXEL(mode.format)), mode.refresh_rate};
}

std::string sdlFailure() { return std::string("no display mode could be read: ") + SDL_GetError(); }
}

std::optional<cModeList> buildModeList(const std::vector<cDisplayMode>& platformModes,
                                       const std::optional<cDisplayMode>& desktop)
{
    cModeList list;
    for (const cDisplayMode& mode : platformModes) {
        if (is32Bit(mode)) addRow(list, mode);
    }
    if (list.modes.empty()) {
        if (!desktop) return std::nullopt;
        addRow(list, *desktop);
    }
    // The last 800- or 1024-wide row, so Enter at once runs in a familiar size at its best rate.
    list.selected = 0;
    for (std::size_t i = 0; i < list.modes.size(); ++i) {
        if (list.modes[i].width == 800 || list.modes[i].width == 1024) list.selected = static_cast<int>(i);
    }
    return list;
}

bool enumerateModes(cModeList& list, std::string& error)
{
    // SDL's video stays open for the window: a bare X server resets when its last client
    // leaves, and a dialog or window opening during that reset would find no display.
    const std::string missing = chooseDialogDesktop();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "cannot open a window: " + missing + " (" + SDL_GetError() + ")";
        return false;
    }
    std::vector<cDisplayMode> platformModes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) platformModes.push_back(fromSdl(mode));
    }
    std::optional<cDisplayMode> desktop;
    SDL_DisplayMode current;
    if (SDL_GetDesktopDisplayMode(0, &current) == 0) desktop = fromSdl(current);
    std::optional<cModeList> built = buildModeList(platformModes, desktop);
    if (!built) {
        error = sdlFailure();
        return false;
    }
    list = *built;
    return true;
}

bool offersFullscreen(const cModeList& list, const cModeRequest& mode, std::string& error)
{
    if (findRow(list, mode) >= 0) return true;
    std::string offered;
    for (std::size_t i = 0; i < list.modes.size(); ++i) {
        if (static_cast<int>(i) == list.addedRow) continue;
        offered += (offered.empty() ? "" : ", ") + list.rows[i];
    }
    error = "the display offers no " + std::to_string(mode.width) + "x" + std::to_string(mode.height) +
            (mode.refreshRate ? "@" + std::to_string(mode.refreshRate) + " Hz" : "") +
            " mode for full screen (it offers " + offered + ")";
    return false;
}

bool selectRequestedMode(cModeList& list, const cModeRequest& request, bool fullscreen, std::string& error)
{
    const int row = findRow(list, request);
    if (row >= 0) {
        list.selected = row;
        return true;
    }
    if (fullscreen) return offersFullscreen(list, request, error);
    list.selected = list.addedRow = addRow(list, {request.width, request.height, 32, 4, request.refreshRate});
    return true;
}
