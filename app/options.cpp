#include "app/options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "parts/script.h"

namespace {
using cAction = cParsedCommandLine::cAction;

struct cOption {
    const char* name;
    const char* value;  // the value's name in the help, null for a flag
    const char* help;
    void (*apply)(cParsedCommandLine& parsed, const std::string& value);
};

void refuse(cParsedCommandLine& parsed, const std::string& text)
{
    parsed.action = cAction::fail;
    parsed.text = text;
}

// Milliseconds, or seconds with an "s" suffix: "90000" and "90s" are the same time.
void readStart(cParsedCommandLine& parsed, const std::string& value)
{
    const bool seconds = !value.empty() && value.back() == 's';
    const std::string number = seconds ? value.substr(0, value.size() - 1) : value;
    char* end = nullptr;
    const double read = number.empty() ? NAN : std::strtod(number.c_str(), &end);
    if (!std::isfinite(read) || end != number.c_str() + number.size() || read < 0.0 ||
        !std::isdigit(static_cast<unsigned char>(number.front()))) {
        refuse(parsed, "--start wants milliseconds or seconds with an s suffix, 0 or more, not " + value);
        return;
    }
    const double start = seconds ? read * 1000.0 : read;
    if (start >= demoLength) {
        refuse(parsed, "--start " + value + " lies at or after the demo's end (" +
                           std::to_string(static_cast<int>(demoLength / 1000.0f)) + "s)");
        return;
    }
    parsed.options.start = start;
}

const cOption options[] = {
    {"--data", "DIR", "load the assets from DIR (see ASSETS below)",
     [](cParsedCommandLine& parsed, const std::string& value) { parsed.options.dataFolder = value; }},
    {"--start", "TIME", "start the timeline and music at TIME: ms, or seconds as 90s",
     readStart},
    {"--help", nullptr, "show this help and exit",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.action = cAction::help; }},
    {"--version", nullptr, "show the version and exit",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.action = cAction::version; }},
};

std::string helpText()
{
    std::string text =
        "usage: kestrune [OPTION...]\n"
        "Plays the demo: a dialog picks the display mode and full screen, then the production\n"
        "runs to its end. Escape or closing the window ends it early.\n"
        "KEYS while it plays: Escape ends; F11 or Alt+Enter switches between window and full\n"
        "screen; Space pauses and resumes; Left and Right seek 5 s back and forth. The window\n"
        "can be resized.\n";
    for (const cOption& option : options) {
        std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        left.resize(16, ' ');
        text += left + option.help + "\n";
    }
    text +=
        "ASSETS: the first of these that is a folder: --data DIR, $KESTRUNE_DATA, \"datas\" in\n"
        "the working directory, \"datas\" beside the program, ../share/kestrune/datas from the\n"
        "program's folder, and for a program in its build tree the source tree's \"datas\".\n"
        "Exit status: 0 after playing or cancelling, 1 when the window cannot be made or the\n"
        "display is lost, 2 on bad arguments; SIGINT, SIGTERM and SIGHUP end it as Escape\n"
        "does, with status 130, 143 and 129.\n";
    return text;
}

const cOption* findOption(const std::string& name)
{
    for (const cOption& option : options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}
}

cParsedCommandLine parsePlayerCommandLine(int argc, const char* const* argv)
{
    cParsedCommandLine parsed;
    for (int i = 1; i < argc && parsed.action == cAction::run; ++i) {
        const std::string name = argv[i];
        const cOption* option = findOption(name);
        if (!option) {
            parsed.action = cAction::fail;
            parsed.text = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name;
            break;
        }
        std::string value;
        if (option->value) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                parsed.action = cAction::fail;
                parsed.text = "missing " + std::string(option->value) + " after " + name;
                break;
            }
            value = argv[++i];
        }
        option->apply(parsed, value);
    }
    if (parsed.action == cAction::help) parsed.text = helpText();
    if (parsed.action == cAction::version) parsed.text = "kestrune " KESTRUNE_VERSION "\n";
    return parsed;
}
