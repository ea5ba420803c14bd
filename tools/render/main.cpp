// kestrune-render: renders the production offline at a fixed frame rate, frame-exact and
// reproducible, into PNG files. Runs headless (Xvfb) on whatever GL the machine has.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>

#include "app/data_location.h"
#include "app/script.h"
#include "app/window.h"
#include "engine/main_demo.h"
#include "resources/frame_target.h"

namespace {

const char* usage =
    "usage: kestrune-render [--size WxH] [--seed N] [--fps F] [--from MS] [--to MS] [--quiet]\n"
    "                       --frames MS[,MS...] --out DIR\n"
    "Renders the production offline, every frame from --from at F frames per second, and writes\n"
    "one PNG per listed time into DIR, named by the time in ms (040000.png).\n"
    "Defaults: --size 1280x720, --seed 1, --fps 60, --from 0.\n";

struct cOptions {
    int width = 1280;
    int height = 720;
    unsigned seed = 1;
    double fps = 60.0;
    double from = 0.0;
    std::vector<double> frames;
    std::string out;
    bool quiet = false;
};

[[noreturn]] void fail(int code, const std::string& message)
{
    std::fprintf(stderr, "kestrune-render: %s\n", message.c_str());
    std::exit(code);
}

double parseNumber(const std::string& text, const char* option)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') fail(2, std::string("bad number for ") + option + ": \"" + text + "\"");
    return value;
}

cOptions parseOptions(int argc, char** argv)
{
    cOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (option == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (i + 1 >= argc) fail(2, "missing value after " + option);
        const std::string value = argv[++i];
        if (option == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0 || options.width > 8192 || options.height > 8192) {
                fail(2, "bad size \"" + value + "\" (expected WxH)");
            }
        } else if (option == "--seed") {
            options.seed = static_cast<unsigned>(parseNumber(value, "--seed"));
        } else if (option == "--fps") {
            options.fps = parseNumber(value, "--fps");
            if (options.fps <= 0.0 || options.fps > 1000.0) fail(2, "--fps must be between 0 and 1000");
        } else if (option == "--from") {
            options.from = parseNumber(value, "--from");
        } else if (option == "--frames") {
            std::size_t begin = 0;
            while (begin <= value.size()) {
                const std::size_t comma = std::min(value.find(',', begin), value.size());
                options.frames.push_back(parseNumber(value.substr(begin, comma - begin), "--frames"));
                begin = comma + 1;
            }
        } else if (option == "--out") {
            options.out = value;
        } else {
            fail(2, "unknown option " + option + " (see --help)");
        }
    }
    if (options.frames.empty() || options.out.empty()) fail(2, "--frames and --out are required (see --help)");
    std::sort(options.frames.begin(), options.frames.end());
    if (options.frames.front() < options.from) fail(2, "a listed frame lies before --from");
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    const cOptions options = parseOptions(argc, argv);
    cMainDemo demo(options.seed);
    std::string error;
    if (!enterAssetFolderParent(demo.dataFolder, error)) std::fprintf(stderr, "kestrune-render: %s\n", error.c_str());
    demo.setDisplayMode(options.width, options.height, 0, false);
    addTimeline(demo);

    cFrameTarget target;
    demo.window = new cWindow();
    if (!demo.window->create("Kestrune render", nullptr, 64, 64, false, 0) ||
        !target.create(options.width, options.height, error)) {
        fail(1, error.empty() ? "cannot open a GL context" : error);
    }
    // The parts see the frame size, not the helper window's.
    demo.window->width = options.width;
    demo.window->height = options.height;
    demo.window->setProjection();
    demo.loadData();

    std::error_code folderError;
    std::filesystem::create_directories(options.out, folderError);
    auto save = [&](double time) {
        char name[32];
        std::snprintf(name, sizeof name, "/%06ld.png", static_cast<long>(time));
        if (!target.writePng(options.out + name, error)) fail(1, error);
        if (!options.quiet) std::fprintf(stderr, "wrote %s%s\n", options.out.c_str(), name);
    };
    // Every frame of the grid is drawn so stateful parts evolve as at that frame rate; a listed
    // time between two grid frames is drawn exactly, in order.
    const double step = 1000.0 / options.fps;
    std::size_t next = 0;
    for (long frame = 0; next < options.frames.size(); ++frame) {
        const double gridTime = options.from + static_cast<double>(frame) * step;
        while (next < options.frames.size() && options.frames[next] < gridTime) {
            demo.renderFrame(static_cast<float>(options.frames[next]));
            save(options.frames[next++]);
        }
        if (next == options.frames.size()) break;
        demo.renderFrame(static_cast<float>(gridTime));
        while (next < options.frames.size() && options.frames[next] == gridTime) save(options.frames[next++]);
    }
    demo.window->destroy();
    SDL_Quit();
    return 0;
}
