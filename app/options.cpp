#include "app/options.h"

namespace {
using cAction = cParsedCommandLine::cAction;

struct cOption {
    const char* name;
    const char* value;  // the value's name in the help, null for a flag
    const char* help;
    void (*apply)(cParsedCommandLine& parsed, const std::string& value);
};

const cOption options[] = {
    {"--aspect", "keep|fill", "keep: the 4:3 picture with black bars (default); fill: stretched",
     [](cParsedCommandLine& parsed, const std::string& value) {
         if (!parseAspect(value, parsed.options.aspect)) {
             parsed.action = cAction::fail;
             parsed.text = "bad value for --aspect: \"" + value + "\" (expected keep or fill)";
         }
     }},
    {"--data", "DIR", "load the assets from DIR (see ASSETS below)",
     [](cParsedCommandLine& parsed, const std::string& value) { parsed.options.dataFolder = value; }},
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
        "runs to its end. Escape or closing the window ends it early.\n";
    for (const cOption& option : options) {
        std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        // A long option and its value take a line of their own, so the help column stays put.
        left = left.size() < 16 ? left + std::string(16 - left.size(), ' ') : left + "\n" + std::string(16, ' ');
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
