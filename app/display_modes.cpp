#include "app/display_modes.h"

#include <cstdio>

#include <SDL.h>

namespace {
// X11 reports its 4-byte pixels as depth 24; those are the 32-bit modes elsewhere.
bool is32Bit(const cDisplayMode& mode)
{
    return mode.bitsPerPixel == 32 || mode.bytesPerPixel == 4;
}

bool sameRow(const cDisplayMode& a, const cDisplayMode& b)
{
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.refreshRate == b.refreshRate;
}

void addRow(cModeList& list, cDisplayMode mode)
{
    mode.bitsPerPixel = 32;
    for (const cDisplayMode& earlier : list.modes) {
        if (sameRow(earlier, mode)) return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d@%d Hz", mode.width, mode.height, mode.refreshRate);
    list.modes.push_back(mode);
    list.rows.emplace_back(text);
}

cDisplayMode fromSdl(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
            static_cast<int>(SDL_BYTESPERPIXEL(mode.format)), mode.refresh_rate};
}

std::string sdlFailure()
{
    return std::string("Error: no display mode could be read: ") + SDL_GetError();
}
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
    // The last 800- or 1024-wide row, so Enter at once runs in a familiar size.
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
    // The dialog draws through X11, so only an X display will do: without one SDL would fall
    // back to its invisible offscreen driver (SDL_VIDEODRIVER still overrides this).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("Error: cannot open a window: no X display (") + SDL_GetError() + ")";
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
