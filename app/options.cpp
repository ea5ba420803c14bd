// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "parts/script.h"

namespace {
using cAction = cParsedCommandLine::cAction;

// One row of the option table: `apply` gets the parsed result and the following argument, or an
// empty string for a flag, and may refuse it.
struct cOption {
    const char* name;
    const char* value;  // the value's name in the help, null for a flag
    const char* help;   // lines after the first are indented under it
    void (*apply)(cParsedCommandLine& parsed, const std::string& value);
};

// Once the action is no longer run, the argument loop stops, so the first refusal's text is the
// one reported.
void refuse(cParsedCommandLine& parsed, const std::string& what)
{
    parsed.action = cAction::fail;
    parsed.text = what;
}

// The index of value among words, or nothing; the words are the option's whole vocabulary.
std::optional<int> pickWord(const std::string& value, std::initializer_list<const char*> words)
{
    // The position in the list is the result, so the words for --vsync must stay in the order of
    // cVsync's enumerators (on 0, off 1, adaptive 2). Matching is exact and case-sensitive.
    int index = 0;
    for (const char* word : words) {
        if (value == word) return index;
        ++index;
    }
    return std::nullopt;
}

// Milliseconds, or seconds with an "s" suffix: "90000" and "90s" are the same time. Nothing
// when refused. The demo's end is a place to stop (--to) but not to start from.
std::optional<double> readTime(cParsedCommandLine& parsed, const std::string& name, const std::string& value)
{
    // Example: "90s" leaves the number "90", read as 90 and scaled to 90000 ms. A lone "s" leaves
    // an empty number, which becomes NAN and is refused.
    const bool seconds = !value.empty() && value.back() == 's';
    const std::string number = seconds ? value.substr(0, value.size() - 1) : value;
    char* end = nullptr;
    const double read = number.empty() ? NAN : std::strtod(number.c_str(), &end);
    // strtod would also take a sign, leading space, ".5", "inf" or hex. The first-digit test and
    // the finiteness test turn these away. number.front() is only reached when the number is
    // non-empty, since NAN fails first.
    if (!std::isfinite(read) || end != number.c_str() + number.size() || read < 0.0 ||
        !std::isdigit(static_cast<unsigned char>(number.front()))) {
        refuse(parsed, name + " wants milliseconds or seconds with an s suffix, 0 or more, not " + value);
        return std::nullopt;
    }
    const double time = seconds ? read * 1000.0 : read;
    // The end may equal demoLength, but a start must lie strictly before it. The caller's name
    // string chooses between the two, so it must be exactly "--to".
    const bool isEnd = name == "--to";
    if (isEnd ? time > demoLength : time >= demoLength) {
        refuse(parsed, name + " " + value + " lies " + (isEnd ? "after" : "at or after") + " the demo's end (" +
                           std::to_string(static_cast<int>(demoLength / 1000.0f)) + "s)");
        return std::nullopt;
    }
    return time;
}

// Whole or fractional milliseconds, either sign, up to ten seconds either way.
void readAudioDelay(cParsedCommandLine& parsed, const std::string& value)
{
    // value.empty() comes first so front() is never read on an empty string. strtod skips leading
    // whitespace, which the isspace test refuses; trailing text fails the end test. "-40.5" and
    // "1e4" pass, while "1e5" is above 10000 and is refused.
    char* end = nullptr;
    const double delay = std::strtod(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(delay) || std::abs(delay) > 10000.0 ||
        std::isspace(static_cast<unsigned char>(value.front()))) {
        refuse(parsed, "--audio-delay wants milliseconds from -10000 to 10000, not " + value);
        return;
    }
    parsed.options.audioDelay = delay;
}

// The rows appear in the help in this order. A later option overwrites an earlier one's field, so
// "--fullscreen --windowed" plays windowed.
const cOption options[] = {
    {"--windowed", nullptr, "play in a window (the default)",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.options.fullscreen = false; }},
    {"--fullscreen", nullptr, "play full screen, switching the display to the mode",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.options.fullscreen = true; }},
    {"--mode", "WxH[@HZ]",
     "the display mode, selected in the dialog: any size in a\n"
     "window, a mode the display offers for full screen; without\n"
     "@HZ the size's highest rate",
     [](cParsedCommandLine& parsed, const std::string& value) {
         // The field is assigned even when parsing fails; refuse then ends the run, so the empty
         // value is never used.
         parsed.options.mode = parseModeRequest(value);
         if (!parsed.options.mode) refuse(parsed, "--mode wants WxH or WxH@HZ, not \"" + value + "\"");
     }},
    {"--no-dialog", nullptr,
     "start at once, with --mode or the dialog's default mode\n"
     "(1024x768 at its highest rate where offered)",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.options.noDialog = true; }},
    {"--vsync", "on|off|adaptive",
     "swaps wait for the display's refresh (the default), never,\n"
     "or only when the frame is on time",
     [](cParsedCommandLine& parsed, const std::string& value) {
         const std::optional<int> word = pickWord(value, {"on", "off", "adaptive"});
         if (word) {
             parsed.options.vsync = static_cast<cVsync>(*word);
         } else {
             refuse(parsed, "--vsync wants on, off or adaptive, not \"" + value + "\"");
         }
     }},
    {"--aspect", "keep|fill",
     "keep: the 4:3 picture with black bars (default); fill:\n"
     "the picture stretched over the window",
     [](cParsedCommandLine& parsed, const std::string& value) {
         if (!parseAspect(value, parsed.options.aspect)) {
             refuse(parsed, "bad value for --aspect: \"" + value + "\" (expected keep or fill)");
         }
     }},
    {"--data", "DIR", "load the assets from DIR (see ASSETS below)",
     [](cParsedCommandLine& parsed, const std::string& value) { parsed.options.dataFolder = value; }},
    {"--start", "TIME", "start the timeline and music at TIME: ms, or seconds as 90s",
     [](cParsedCommandLine& parsed, const std::string& value) {
         // A refused time leaves start at 0, but the action is then fail, so it is never played.
         parsed.options.start = readTime(parsed, "--start", value).value_or(0.0);
     }},
    {"--to", "TIME", "end the timeline at TIME instead of the demo's end",
     [](cParsedCommandLine& parsed, const std::string& value) { parsed.options.to = readTime(parsed, "--to", value); }},
    {"--benchmark", nullptr,
     "measure: no dialog, vsync off, music muted, the production\n"
     "(or --start to --to) in real time, then a table of frame\n"
     "times per scene on standard output",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.options.benchmark = true; }},
    {"--benchmark-out", "FILE", "--benchmark, and the same figures as JSON in FILE",
     [](cParsedCommandLine& parsed, const std::string& value) {
         // --benchmark-out also turns on --benchmark.
         parsed.options.benchmark = true;
         parsed.options.benchmarkOut = value;
     }},
    {"--benchmark-music", nullptr, "let the music be heard during --benchmark",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.options.benchmarkMusic = true; }},
    {"--audio-delay", "MS",
     "the sound is heard MS milliseconds later than the output\n"
     "reports (wireless headphones, a television), or earlier\n"
     "when negative; the picture follows",
     readAudioDelay},
    {"--help", nullptr, "show this help and exit",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.action = cAction::help; }},
    {"--version", nullptr, "show the version and exit",
     [](cParsedCommandLine& parsed, const std::string&) { parsed.action = cAction::version; }},
};

std::string helpText()
{
    // Wide enough for the longest option with its value.
    const std::size_t column = 27;
    // Each name and value is padded to 27 columns. resize would cut a longer one, so the column
    // must stay wider than the longest "  --name VALUE" (26 for --vsync). Each newline in a help
    // string is followed by 27 spaces so continuation lines align.
    std::string text =
        "usage: kestrune [OPTION...]\n"
        "Plays the demo: a dialog picks the display mode and full screen, then the production\n"
        "runs to its end. Escape or closing the window ends it early.\n"
        "KEYS while it plays: Escape ends; F11 or Alt+Enter switches between window and full\n"
        "screen; Space pauses and resumes; Left and Right seek 5 s back and forth. The window\n"
        "can be resized.\n";
    for (const cOption& option : options) {
        std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        left.resize(column, ' ');
        for (const char* c = option.help; *c; ++c) {
            left += *c;
            if (*c == '\n') left += std::string(column, ' ');
        }
        text += left + "\n";
    }
    text +=
        "ASSETS: the first of these that is a folder: --data DIR, $KESTRUNE_DATA, \"datas\" in\n"
        "the working directory, \"datas\" beside the program, ../share/kestrune/datas from the\n"
        "program's folder, and for a program in its build tree the source tree's \"datas\".\n"
        "Exit status: 0 after playing or cancelling, 1 when the window cannot be made or the\n"
        "display is lost, 2 on bad arguments or a full-screen mode the display does not offer;\n"
        "SIGINT, SIGTERM and SIGHUP end it as Escape does, with status 130, 143 and 129.\n";
    return text;
}

// Names are matched whole and exactly. An "--opt=value" form is not an option and is reported as
// unknown.
const cOption* findOption(const std::string& name)
{
    for (const cOption& option : options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// A whole decimal number from text[position] on, up to the first non-digit; no sign, no space.
std::optional<int> readWhole(const std::string& text, std::size_t& position, int largest)
{
    // The bound is tested after each digit, so the long never grows past largest*10+9. No digits,
    // or a value of 0, is refused; leading zeros are accepted ("0768" is 768).
    const std::size_t first = position;
    long value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + (text[position] - '0');
        if (value > largest) return std::nullopt;
        ++position;
    }
    if (position == first || value < 1) return std::nullopt;
    return static_cast<int>(value);
}
}

std::optional<cModeRequest> parseModeRequest(const std::string& text)
{
    std::size_t position = 0;
    cModeRequest mode;
    const std::optional<int> width = readWhole(text, position, 8192);
    // position++ steps past the separator, which must be a lowercase 'x'. Example: "1024x768@60"
    // reads 1024, then 'x', 768, '@' and 60, and ends exactly at the text's end.
    if (!width || position >= text.size() || text[position++] != 'x') return std::nullopt;
    const std::optional<int> height = readWhole(text, position, 8192);
    if (!height) return std::nullopt;
    mode.width = *width;
    mode.height = *height;
    // Without "@HZ", refreshRate keeps cModeRequest's default.
    if (position < text.size() && text[position] == '@') {
        const std::optional<int> rate = readWhole(text, ++position, 1000);
        if (!rate) return std::nullopt;
        mode.refreshRate = *rate;
    }
    // Any leftover character refuses the whole request, so "800x600 " and "800x600@60Hz" both
    // fail.
    if (position != text.size()) return std::nullopt;
    return mode;
}

cParsedCommandLine parsePlayerCommandLine(int argc, const char* const* argv)
{
    cParsedCommandLine parsed;
    // argv[0] is the program and is skipped. The loop ends at help, version or a refusal, so
    // "--help --bogus" shows help while "--bogus --help" fails.
    for (int i = 1; i < argc && parsed.action == cAction::run; ++i) {
        const std::string name = argv[i];
        const cOption* option = findOption(name);
        if (!option) {
            // rfind at position 0 tests for a leading '-', separating a misspelt option from a
            // stray word.
            refuse(parsed, (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name);
            break;
        }
        std::string value;
        if (option->value) {
            // An empty next argument counts as missing. A next argument that starts with '-' is
            // still taken as the value, which "--audio-delay -40" needs.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                refuse(parsed, "missing " + std::string(option->value) + " after " + name);
                break;
            }
            value = argv[++i];
        }
        option->apply(parsed, value);
    }
    const cPlayerOptions& options = parsed.options;
    // This is checked after the loop because --start and --to may come in either order. With no
    // --start, start is 0, so "--to 0" is refused here.
    if (parsed.action == cAction::run && options.to && *options.to <= options.start) {
        refuse(parsed, "--to must lie after --start");
    }
    // The text is filled in only after parsing. KESTRUNE_VERSION must be a string literal, since
    // it is joined to the others at compile time.
    if (parsed.action == cAction::help) parsed.text = helpText();
    if (parsed.action == cAction::version) parsed.text = "kestrune " KESTRUNE_VERSION "\n";
    return parsed;
}
