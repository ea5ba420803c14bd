// SPDX-License-Identifier: MIT
// kestrune-render: renders the production offline at a fixed frame rate, frame-exact and
// reproducible, into PNG files or an H.264 video with the music. Runs headless (Xvfb) on
// whatever GL the machine has.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <GL/glew.h>

#include <SDL.h>

#include "app/data_location.h"
#include "app/desktop.h"
#include "app/window.h"
#include "base/output_file.h"
#include "base/report.h"
#include "draw/reduced_layer.h"
#include "engine/main_demo.h"
#include "parts/script.h"
#include "resources/frame_target.h"
#include "tools/render/heap_use.h"
#include "tools/render/stop_watch.h"
#include "tools/render/track_spectrum.h"
#include "tools/render/video_pipe.h"

namespace {

// Printed to standard output by --help, which then exits with status 0 before any later argument
// is read.
const char* usage =
    "usage: kestrune-render [--size WxH] [--aspect keep|fill] [--seed N] [--fps F] [--from MS]\n"
    "                       [--to MS] [--preset P] [--crf N] [--full-layers] [--quiet] [--data DIR]\n"
    "                       (--frames MS[,MS...] --out DIR | --video FILE.mp4)\n"
    "       kestrune-render --help | --version\n"
    "Renders the production offline, every frame from --from at F frames per second, with the\n"
    "music's spectrum taken from the decoded track at each frame's time.\n"
    "  --frames MS,... --out DIR  one PNG per listed time in DIR, named by the time in ms\n"
    "                             (040000.png); frames are drawn from --from up to the last one\n"
    "  --video FILE.mp4           every frame from --from to --to, piped to ffmpeg (H.264,\n"
    "                             yuv420p) with the music of the same span (AAC); needs ffmpeg\n"
    "                             and an even width and height; shows a progress bar with\n"
    "                             the frames per second and the time left\n"
    "  --size WxH    frame size (default 1280x720)\n"
    "  --aspect keep|fill\n"
    "                keep: the 4:3 picture centred in the frame with black bars (default);\n"
    "                fill: the picture stretched over the whole frame\n"
    "  --seed N      random seed, so the same arguments give the same pixels (default 1)\n"
    "  --fps F       frames per second of the fixed clock (default 60)\n"
    "  --from MS     first frame's time (default 0)\n"
    "  --to MS       end of the span, exclusive (default the whole production, 162000)\n"
    "  --passes N    draw the listed frames N times over in one process (default 1); each\n"
    "                frame's line then tells its pass and the heap in use, so a memory check\n"
    "                can compare a pass with the one before\n"
    "  --preset P    x264 preset of the video: ultrafast, superfast, veryfast, faster, fast,\n"
    "                medium, slow, slower, veryslow or placebo; slower ones make a smaller\n"
    "                file of the same quality (default superfast)\n"
    "  --crf N       x264 quality of the video, 0 (lossless) to 51 (worst); 6 more halves the\n"
    "                size (default 18)\n"
    "  --full-layers draw the soft layers (the credits' and the finale's sprites, the blurs'\n"
    "                sums) at the frame's full size instead of a smaller buffer magnified, as\n"
    "                the player draws them: slower, and the same to the eye\n"
    "  --quiet       no progress output\n"
    "  --data DIR    load the assets from DIR; without it the first folder of: $KESTRUNE_DATA,\n"
    "                \"datas\" in the working directory, \"datas\" beside the program,\n"
    "                ../share/kestrune/datas from the program's folder, and for a program in\n"
    "                its build tree the source tree's \"datas\"\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "Every file appears whole or not at all: it is written under a hidden temporary name beside\n"
    "the target and renamed over it when complete; a failed or interrupted run leaves an\n"
    "existing file as it was.\n"
    "Exit status: 0 when every requested frame was written, 1 on a failure, 2 on bad arguments,\n"
    "130, 143 or 129 when ended by SIGINT, SIGTERM or SIGHUP.\n";

// Filled only by parseOptions, which checks every field before returning. Times are in
// milliseconds, out and video hold absolute paths, and either video is set or both frames and out
// are.
struct cOptions {
    int width = 1280;
    int height = 720;
    cAspect aspect = cAspect::keep;
    unsigned seed = 1;
    double fps = 60.0;
    double from = 0.0;
    // An exclusive end for --video. For --frames a listed time may equal it, since only a time
    // beyond it is refused.
    double to = demoLength;
    // From 1 to 100, and with --frames only.
    int passes = 1;
    // Sorted ascending by parseOptions, with duplicates kept; writeFrames walks them with one
    // forward index.
    std::vector<double> frames;
    std::string out;
    std::string video;
    std::string data;
    std::string preset = defaultVideoPreset;
    int crf = defaultVideoCrf;
    // Needed because the default preset and crf cannot be told apart from given ones once parsed;
    // it lets a run without --video refuse them.
    bool videoOnly = false;  // --preset or --crf given
    bool quiet = false;
    bool fullLayers = false;
};

// Set while the progress bar's line waits for its end, so a message starts on a line of its own.
std::atomic<bool> progressLineOpen{false};

// exchange reads and clears the flag in one step, so the stop thread and the main thread calling
// together still write at most one newline.
void endProgressLine()
{
    if (progressLineOpen.exchange(false)) std::fputc('\n', stderr);
}

// Ends ffmpeg and removes unfinished files, so an early end leaves no process and no partial file.
void abandonOutputs()
{
    endVideoWriter();
    abandonUnfinishedOutputs();
}

// Cleans up before reporting, so the message comes last and on a line of its own. Code 2 is used
// for bad arguments and 1 for run failures; std::exit runs the usual exit handlers.
[[noreturn]] void fail(int code, const std::string& message)
{
    abandonOutputs();
    endProgressLine();
    report(cSeverity::error, "kestrune-render", message);
    std::exit(code);
}

// Whatever the phase, an early end leaves no partial file and no ffmpeg.
[[noreturn]] void endOnStop(int signal)
{
    abandonOutputs();
    endProgressLine();
    report(cSeverity::error, "kestrune-render", "interrupted");
    // _exit, because this runs on the stop thread while the main thread may still be drawing, so
    // no exit handlers or static destructors run beneath it. 128 + signal gives 130 for SIGINT,
    // 143 for SIGTERM and 129 for SIGHUP.
    _exit(128 + signal);
}

// Accepts a string only when strtod consumes all of it and the value is finite: "12abc", "inf" and
// "nan" fail with status 2, and strtod also takes leading spaces and hexadecimal such as "0x10".
double parseNumber(const std::string& text, const char* option)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The empty test is needed because for "" strtod stops at the terminator, so *end alone would
    // let an empty value through as 0.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        fail(2, std::string("bad number for ") + option + ": \"" + text + "\"");
    }
    return value;
}

// Messages name output files in full, whatever the working directory.
std::string absolutePath(const std::string& path) { return std::filesystem::absolute(path).string(); }

// Walks argv once. The two flags take no value and every other option consumes the next argument;
// a repeated option overrides, except --frames, which appends. --help and --version exit as soon
// as they are met, and the checks across options run after the loop, so order does not matter.
cOptions parseOptions(int argc, char** argv)
{
    cOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (option == "--version") {
            std::fputs("kestrune-render " KESTRUNE_VERSION "\n", stdout);
            std::exit(0);
        }
        if (option == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (option == "--full-layers") {
            options.fullLayers = true;
            continue;
        }
        // Checked before the option is identified, so any option in last place without a value,
        // known or not, is reported as missing its value.
        if (i + 1 >= argc) fail(2, "missing value after " + option);
        const std::string value = argv[++i];
        if (option == "--size") {
            char extra = 0;
            // The trailing %c catches extra text: "1280x720" gives 2 conversions, "1280x720p"
            // gives 3 and "1280" gives 1, and only 2 passes. Each side must be 1 to 8192.
            if (std::sscanf(value.c_str(), "%dx%d%c", &options.width, &options.height, &extra) != 2 ||
                options.width <= 0 || options.height <= 0 || options.width > 8192 || options.height > 8192) {
                fail(2, "bad size \"" + value + "\" (expected WxH)");
            }
        } else if (option == "--aspect") {
            if (!parseAspect(value, options.aspect))
                fail(2, "bad value for --aspect: \"" + value + "\" (expected keep or fill)");
        } else if (option == "--seed") {
            const double seed = parseNumber(value, "--seed");
            // 4294967295 is the largest 32-bit unsigned value. The floor test refuses fractions
            // such as 1.5, so the cast below keeps the value exactly.
            if (seed < 0 || seed > 4294967295.0 || seed != std::floor(seed)) fail(2, "--seed must be a whole number");
            options.seed = static_cast<unsigned>(seed);
        } else if (option == "--fps") {
            options.fps = parseNumber(value, "--fps");
            // Zero is refused because every frame step is 1000 / fps.
            if (options.fps <= 0.0 || options.fps > 1000.0) fail(2, "--fps must be between 0 and 1000");
        } else if (option == "--from") {
            options.from = parseNumber(value, "--from");
        } else if (option == "--to") {
            options.to = parseNumber(value, "--to");
        } else if (option == "--passes") {
            const double passes = parseNumber(value, "--passes");
            if (passes < 1 || passes > 100 || passes != std::floor(passes))
                fail(2, "--passes must be a whole number from 1 to 100");
            options.passes = static_cast<int>(passes);
        } else if (option == "--frames") {
            std::size_t begin = 0;
            // Using <= lets a trailing comma yield one more, empty, field, which parseNumber
            // refuses. "40000,80000" (size 11) gives 40000 with begin then 6, then find returns
            // npos, clamped to 11, giving 80000 with begin 12, which ends the loop.
            while (begin <= value.size()) {
                const std::size_t comma = std::min(value.find(',', begin), value.size());
                options.frames.push_back(parseNumber(value.substr(begin, comma - begin), "--frames"));
                begin = comma + 1;
            }
        } else if (option == "--out") {
            // Resolved now, against the working directory at start-up.
            options.out = absolutePath(value);
        } else if (option == "--video") {
            options.video = absolutePath(value);
        } else if (option == "--preset") {
            if (!isVideoPreset(value)) {
                fail(2, "bad value for --preset: \"" + value + "\" (expected " + videoPresetList() + ")");
            }
            options.preset = value;
            // Recorded so the check after the loop can refuse --preset without --video.
            options.videoOnly = true;
        } else if (option == "--crf") {
            const double crf = parseNumber(value, "--crf");
            if (crf < 0 || crf > 51 || crf != std::floor(crf)) fail(2, "--crf must be a whole number from 0 to 51");
            options.crf = static_cast<int>(crf);
            options.videoOnly = true;
        } else if (option == "--data") {
            if (value.empty()) fail(2, "missing DIR after --data");
            options.data = value;
        } else {
            fail(2, "unknown option " + option + " (see --help)");
        }
    }
    // These span checks hold for both modes, so a span is never empty or reversed.
    if (options.from < 0.0) fail(2, "--from must not be negative");
    if (options.to <= options.from) fail(2, "--to must lie after --from");
    // Video mode returns here, before the --frames checks, which do not apply to it.
    if (!options.video.empty()) {
        if (options.passes != 1) fail(2, "--passes is for --frames only");
        if (!options.frames.empty() || !options.out.empty()) fail(2, "--video excludes --frames and --out");
        // yuv420p stores colour at half the width and half the height, which is why odd sizes are
        // refused.
        if (options.width % 2 != 0 || options.height % 2 != 0) fail(2, "--video needs an even width and height");
        return options;
    }
    if (options.frames.empty() || options.out.empty())
        fail(2, "--frames and --out, or --video, are required (see --help)");
    if (options.videoOnly) fail(2, "--preset and --crf are for --video only");
    // Sorting lets writeFrames draw in time order whatever order the times were listed in; a
    // duplicate time writes the same file again.
    std::sort(options.frames.begin(), options.frames.end());
    // After the sort only the ends need checking against the span.
    if (options.frames.front() < options.from) fail(2, "a listed frame lies before --from");
    if (options.frames.back() > options.to) fail(2, "a listed frame lies after --to");
    return options;
}

// Frames done, frames per second and time left on one rewritten line of standard error.
class cProgressBar {
public:
    // The start time is taken here by the field initialiser, so the rate counts from the bar's
    // creation.
    cProgressBar(long total, bool quiet) : total(total), quiet(quiet) {}

    void show(long done)
    {
        if (quiet) return;
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most every 200 ms, but the final call always draws, so the bar ends full.
        if (done < total && now - shown < std::chrono::milliseconds(200)) return;
        shown = now;
        const double seconds = std::chrono::duration<double>(now - started).count();
        // Worked example: 600 frames in 20 s gives 30 fps; with 9720 in total, (9720 - 600) / 30 =
        // 304 s shows as "5:04 left".
        const double fps = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
        const long left = fps > 0.0 ? std::lround(static_cast<double>(total - done) / fps) : 0;
        constexpr int barWidth = 30;
        // Integer arithmetic: 4860 of 9720 done fills 30 * 4860 / 9720 = 15 cells. The max guards
        // a total of 0.
        const int filled = static_cast<int>(barWidth * done / std::max(total, 1L));
        std::fprintf(stderr, "\r[%s%s] %ld/%ld frames  %.1f fps  %ld:%02ld left ", std::string(filled, '#').c_str(),
                     std::string(barWidth - filled, '.').c_str(), done, total, fps, left / 60, left % 60);
        // The line ends with no newline, so the flag tells fail and endOnStop to close it before
        // their own message.
        progressLineOpen = true;
        if (done == total) endProgressLine();
    }

private:
    long total;
    bool quiet;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown{};
};

// Owns the demo, its helper window, the offline soundtrack and the frame target. open must run
// first and close last, with the frame writers in between. options is only a reference, so the
// cOptions passed in must outlive the renderer, as main's local does.
class cRenderer {
public:
    // The options member is declared before demo, so it is already bound when demo(options.seed)
    // reads it.
    explicit cRenderer(const cOptions& options) : options(options), demo(options.seed) {}

    void open()
    {
        // Runs first, so a machine without a display fails before any asset is read.
        requireDisplay();
        std::string error;
        demo.dataFolder = locateDataFolder(options.data, "kestrune-render");
        // The demo is given the output frame size, not the helper window's 64 by 64.
        demo.setDisplayMode(options.width, options.height, 0, false);
        addTimeline(demo);
        // The files decode while the GL context is made.
        demo.startLoading();
        // Set before create because create is reached through demo.window.
        demo.window = &window;
        // The window exists only for its GL context; frames go to the target at the output size.
        // Only target.create fills error, so a window failure falls back to the generic message.
        if (!demo.window->create("Kestrune render", 64, 64, false, 0) ||
            !target.create(options.width, options.height, error)) {
            fail(1, error.empty() ? "cannot open a GL context" : error);
        }
        // The parts see the frame size, not the helper window's.
        demo.frame.aspect = options.aspect;
        demo.frame.setWindowSize(options.width, options.height);
        // init only notes the file; decoding waits for the first spectrum request. The demo
        // borrows the soundtrack through demo.music.
        music.init(demo.musicFile);
        demo.music = &music;
        // Called last, once the context, the frame size and the soundtrack are in place.
        demo.loadData();
    }

    void close()
    {
        demo.window->destroy();
        // Shuts down every SDL subsystem, including the video one that requireDisplay started.
        SDL_Quit();
    }

    // The time drops to float here. Near 162000 ms a float steps by 1/64 ms, far finer than a 16.7
    // ms frame at 60 fps.
    void draw(double time) { demo.renderFrame(static_cast<float>(time)); }

    // Used by writeFrames; writeVideo calls draw directly and paces the driver with the target's
    // queue instead.
    void render(double time)
    {
        draw(time);
        // A frame is finished before the next starts, as presenting it would: otherwise the
        // driver queues whole frames and holds the memory of each.
        glFinish();
    }

    // pass only labels the messages. Each pass replays from --from on the same demo, so the heap
    // figures of two passes can be compared.
    void writeFrames(int pass)
    {
        std::error_code folderError;
        // The error_code overload does not throw, so a folder that cannot be made does not stop
        // the run here.
        std::filesystem::create_directories(options.out, folderError);
        auto save = [&](double time) {
            char name[32];
            // The name is the time truncated to whole milliseconds, padded to six digits: 40000.7
            // gives "/040000.png" and 162000 gives "/162000.png".
            std::snprintf(name, sizeof name, "/%06ld.png", static_cast<long>(time));
            std::string error;
            if (!target.writePng(options.out + name, error)) fail(1, error);
            if (options.quiet) return;
            // With one pass the line is short; otherwise it adds the pass, counted from 1, and
            // heapInUse in KiB.
            if (options.passes == 1) {
                std::fprintf(stderr, "wrote %s%s\n", options.out.c_str(), name);
            } else {
                std::fprintf(stderr, "wrote %s%s (pass %d, heap in use %zu KiB)\n", options.out.c_str(), name, pass + 1,
                             heapInUse() / 1024);
            }
        };
        // Every frame of the grid is drawn so stateful parts evolve as at that frame rate; a listed
        // time between two grid frames is drawn exactly, in order.
        const double step = 1000.0 / options.fps;
        std::size_t next = 0;
        // Example with --from 0, --fps 50 (step 20) and frames 30 and 40. Grid frames 0 and 20 are
        // drawn; at grid 40, 30 is below it, so 30 is drawn and saved, then grid 40 is drawn and
        // saved for the listed 40.
        for (long frame = 0; next < options.frames.size(); ++frame) {
            const double gridTime = options.from + static_cast<double>(frame) * step;
            while (next < options.frames.size() && options.frames[next] < gridTime) {
                render(options.frames[next]);
                save(options.frames[next++]);
            }
            // Stops before drawing the grid frame once the last listed time is saved, so nothing
            // past it is drawn.
            if (next == options.frames.size()) break;
            render(gridTime);
            while (next < options.frames.size() && options.frames[next] == gridTime) save(options.frames[next++]);
        }
    }

    void writeVideo()
    {
        const double step = 1000.0 / options.fps;
        // Example: 1000 ms at 60 fps gives 60 frames; 1010 ms gives 60.6, rounded up to 61.
        const long total = static_cast<long>(std::ceil((options.to - options.from) / step - 1e-6));
        // 1e-6: a span of whole frames must not gain one from the division's rounding.
        cVideoPipe video;
        std::string error;
        // The music's length is total times step, so the audio span covers whole frames: 61 frames
        // last 1016.67 ms, not the 1010 ms asked for.
        cVideoSettings settings{options.video,
                                options.width,
                                options.height,
                                options.fps,
                                demo.musicFile,
                                options.from,
                                static_cast<double>(total) * step,
                                options.preset,
                                options.crf};
        if (!video.open(settings, error)) fail(1, error);
        // Gets total as its end, so the bar reaches the end when the last frame is passed on.
        cProgressBar progress(total, options.quiet);
        // Frame N is read back while N+1 is drawn and encoded while N+2 is drawn; taking frame N
        // also bounds how far the driver runs ahead, as finishing each frame would.
        auto pass = [&](long frame) {
            // Each pass takes the oldest queued frame. For total 3: queue 0; queue 1, pass 0;
            // queue 2, pass 1; then pass 2 after the loop, so each queued frame is taken once.
            const unsigned char* pixels = target.takeFrame();
            if (!pixels) fail(1, "cannot read the frame back from the GL driver");
            if (!video.write(pixels, error)) fail(1, error);
            // frame + 1 is the count of frames handed to the pipe so far.
            progress.show(frame + 1);
        };
        for (long frame = 0; frame < total; ++frame) {
            draw(options.from + static_cast<double>(frame) * step);
            target.queueFrame();
            if (frame > 0) pass(frame - 1);
        }
        pass(total - 1);
        // close waits for ffmpeg and commits the file; its error covers both steps.
        if (!video.close(error)) fail(1, error);
    }

private:
    // The GL context needs an X display. Without one SDL would try its display-less drivers and
    // fail with words about EGL, which tell no one what to do; Xvfb gives any machine a display.
    static void requireDisplay()
    {
        // The system's own desktop (X11 here, never SDL's invisible offscreen driver).
        chooseDialogDesktop();
        // SDL2 returns 0 on success.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
        const char* display = std::getenv("DISPLAY");
        // Tells an unset or empty DISPLAY apart from one that is set but cannot be opened.
        const std::string which = display && *display ? std::string("cannot open the X display ") + display
                                                      : std::string("no X display (DISPLAY is not set)");
        fail(1, which + "; `xvfb-run -a kestrune-render ...` renders headless");
    }

    // Borrowed from main; see the constructor for why it must be declared first.
    const cOptions& options;
    // Declared before the demo, which only borrows it.
    cWindow window;
    cMainDemo demo;
    // Lent to the demo through demo.music by open, and lives as long as the renderer.
    cTrackSpectrum music;
    // Made at the output size by open; writePng serves --frames, and queueFrame and takeFrame
    // serve --video.
    cFrameTarget target;
};

}  // namespace

// Exits 0 only after every frame was written; every failure leaves through fail or endOnStop
// instead.
int main(int argc, char** argv)
{
    // First, because the signal mask must be set before SDL, the GL driver or the feeding thread
    // start threads that inherit it.
    watchForStop(endOnStop);
    const cOptions options = parseOptions(argc, argv);
    // A global switch, set before the renderer opens and draws.
    cReducedLayer::allowed = !options.fullLayers;
    cRenderer renderer(options);
    renderer.open();
    if (options.video.empty()) {
        // Passes run back to back in one process, so any memory a pass keeps shows in the next
        // pass's heap figures.
        for (int pass = 0; pass < options.passes; ++pass) renderer.writeFrames(pass);
    } else {
        renderer.writeVideo();
    }
    renderer.close();
    return 0;
}
