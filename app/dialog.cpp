// SPDX-License-Identifier: MIT
#include "app/dialog.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>

#include "app/desktop.h"
#include "app/faults.h"
#include "base/report.h"

// The title picture, built into the executable from packaging/title.bmp.
extern const unsigned char titlePicture[];
extern const std::size_t titlePictureSize;

namespace {
const char* const titlePictureName = "packaging/title.bmp";

std::uint32_t readLittle(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// The layout is kept in dialog units of the 8-point font: 1.5 pixels across, 1.625 down.
int unitsX(int units) { return static_cast<int>(std::lround(units * 1.5)); }

int unitsY(int units) { return static_cast<int>(std::lround(units * 1.625)); }

struct cDialogState {
    Fl_Window* window = nullptr;
    Fl_Button* cancel = nullptr;
    Fl_Button* run = nullptr;
    Fl_Choice* list = nullptr;
    Fl_Check_Button* fullscreen = nullptr;
    bool runChosen = false;
};

// Enter presses the focused button, and "Run", the default button, from anywhere else; FLTK
// alone would give every Enter to "Run" through its shortcut, even with "Cancel" focused.
class cDialogWindow : public Fl_Double_Window {
public:
    cDialogWindow(int x, int y, int width, int height, const char* title, const cDialogState& state)
        : Fl_Double_Window(x, y, width, height, title), state(state)
    {
    }

    int handle(int event) override
    {
        const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
        if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && enter) {
            (Fl::focus() == state.cancel ? state.cancel : state.run)->do_callback();
            return 1;
        }
        return Fl_Double_Window::handle(event);
    }

private:
    const cDialogState& state;
};

void runPressed(Fl_Widget*, void* data)
{
    cDialogState& state = *static_cast<cDialogState*>(data);
    state.runChosen = true;
    state.window->hide();
}

// "Cancel", Escape and the window manager's close all end up here.
void cancelPressed(Fl_Widget*, void* data) { static_cast<cDialogState*>(data)->window->hide(); }

// FLTK reads a trailing "@..." in a label as a symbol name; doubling shows the sign itself.
std::string menuLabel(const std::string& row)
{
    std::string label;
    for (char c : row) {
        label += c;
        if (c == '@') label += '@';
    }
    return label;
}
}

bool decodeBitmap(const unsigned char* bytes, std::size_t size, const std::string& name, cBitmap& bitmap,
                  std::string& error)
{
    const auto fail = [&](const std::string& what) {
        error = name + ": " + what;
        return false;
    };
    if (size < 54) return fail("too short for the BMP headers");
    if (bytes[0] != 'B' || bytes[1] != 'M') return fail("not a BMP file (no \"BM\" signature)");
    const std::uint32_t offset = readLittle(bytes + 10, 4);
    const std::uint32_t infoSize = readLittle(bytes + 14, 4);
    const auto width = static_cast<std::int32_t>(readLittle(bytes + 18, 4));
    const auto height = static_cast<std::int32_t>(readLittle(bytes + 22, 4));
    const std::uint32_t bits = readLittle(bytes + 28, 2);
    const std::uint32_t compression = readLittle(bytes + 30, 4);
    if (infoSize < 40) return fail("info header of " + std::to_string(infoSize) + " bytes, expected 40");
    if (bits != 24 || compression != 0) {
        return fail(std::to_string(bits) + " bits per pixel, compression " + std::to_string(compression) +
                    "; expected uncompressed 24-bit");
    }
    // Negative heights are stored top row first; the limit keeps the sizes far from overflow.
    const std::int64_t rows = height < 0 ? -std::int64_t(height) : height;
    if (width <= 0 || rows == 0 || width > 16384 || rows > 16384) {
        return fail("bad size " + std::to_string(width) + " x " + std::to_string(height));
    }
    const std::int64_t stride = (std::int64_t(width) * 3 + 3) / 4 * 4;
    if (offset < 14 + infoSize || offset + stride * rows > std::int64_t(size)) {
        return fail("pixel data of " + std::to_string(width) + " x " + std::to_string(rows) + " does not fit in " +
                    std::to_string(size) + " bytes");
    }
    bitmap.width = width;
    bitmap.height = static_cast<int>(rows);
    bitmap.rgb.resize(std::size_t(width) * std::size_t(rows) * 3);
    for (std::int64_t y = 0; y < rows; ++y) {
        const std::int64_t sourceRow = height < 0 ? y : rows - 1 - y;
        const unsigned char* source = bytes + offset + sourceRow * stride;
        unsigned char* target = bitmap.rgb.data() + y * width * 3;
        for (std::int32_t x = 0; x < width; ++x) {
            target[x * 3 + 0] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3 + 0];
        }
    }
    return true;
}

std::optional<cDialogChoice> showDialog(const cModeList& modes, bool fullscreen)
{
    cBitmap title;
    std::string error;
    std::unique_ptr<Fl_RGB_Image> picture;
    if (decodeBitmap(titlePicture, titlePictureSize, titlePictureName, title, error)) {
        picture = std::make_unique<Fl_RGB_Image>(title.rgb.data(), title.width, title.height, 3);
    } else {
        report(cSeverity::error, "", error);
    }

    // The 8-point dialog font at 96 dpi.
    FL_NORMAL_SIZE = 11;
    Fl::scheme("gtk+");
    cDialogState state;
    const int width = unitsX(216);
    const int height = unitsY(161);
    auto window = std::make_unique<cDialogWindow>((Fl::w() - width) / 2, (Fl::h() - height) / 2, width, height,
                                                  "Kestrune", state);
    state.window = window.get();
    window->xclass("kestrune");
    window->clear_border();
    window->set_modal();
    window->callback(cancelPressed, &state);

    // Created in tab order; the drop-down list is one button high when closed.
    state.run = new Fl_Return_Button(unitsX(29), unitsY(132), unitsX(50), unitsY(14), "Run");
    state.run->callback(runPressed, &state);
    state.cancel = new Fl_Button(unitsX(123), unitsY(132), unitsX(50), unitsY(14), "Cancel");
    state.cancel->callback(cancelPressed, &state);
    state.list = new Fl_Choice(unitsX(7), unitsY(111), unitsX(103), unitsY(14));
    for (const std::string& row : modes.rows) state.list->add(menuLabel(row).c_str(), 0, nullptr, nullptr, 0);
    state.list->value(modes.selected);
    auto* box = new Fl_Box(unitsX(7), unitsY(7), unitsX(200), unitsY(102));
    box->image(picture.get());
    state.fullscreen = new Fl_Check_Button(unitsX(131), unitsY(113), unitsX(48), unitsY(10), "Fullscreen");
    state.fullscreen->value(fullscreen ? 1 : 0);
    window->end();

    window->show();
    showOnTaskBar(window.get());
    // FLTK's own handler for a lost display exits through Fl::fatal; ours says it in one line.
    exitWhenDisplayLost();
    // A stop signal ends the dialog as Cancel does; the wait returns on the signal, and the
    // timeout covers one that lands just before it.
    while (window->shown() && !stopSignal()) Fl::wait(0.25);

    std::optional<cDialogChoice> choice;
    const int row = state.list->value();
    if (state.runChosen && row >= 0 && row < static_cast<int>(modes.modes.size())) {
        const cDisplayMode& mode = modes.modes[static_cast<std::size_t>(row)];
        choice = cDialogChoice{mode.width, mode.height, mode.refreshRate, state.fullscreen->value() != 0};
    }
    // The picture's server-side copy goes before the connection it lives on.
    window.reset();
    picture.reset();
    closeDialogDesktop();
    return choice;
}
