// SPDX-License-Identifier: MIT
#pragma once
// The demo engine: the timeline of parts, the frame they draw and the run. Parts reach the
// assets and the frame's size and projection through their owner; time and sound come in
// each frame's input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/frame_input.h"
#include "engine/layer_look.h"
#include "engine/playback.h"

class cPart;
class cSoundtrack;
class cScreen;
class cClock;
class cFrameWatch;

class cDemo {
public:
    cSoundtrack* music = nullptr;
    std::string musicFile;
    std::vector<cPart*> parts;
    std::string dataFolder = "datas";
    cAssets assets;
    // The platform's, not owned.
    cScreen* window = nullptr;
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool fullscreen = false;
    float length = 0.0f;
    bool stopRequested = false;
    // What the parts draw into; set by the run once the window is open.
    cFrame frame;
    // Start, pause and seeking, which the platform's keys drive.
    cPlayback playback;
    // Told of every frame the run presents, when someone measures them.
    cFrameWatch* frameWatch = nullptr;

    cDemo();
    virtual ~cDemo();
    cDemo(const cDemo&) = delete;
    cDemo& operator=(const cDemo&) = delete;

    void setDisplayMode(int newWidth, int newHeight, int newRefreshRate, bool newFullscreen);
    void setMusicFile(const std::string& path) { musicFile = path; }
    void setLength(float milliseconds) { length = milliseconds; }
    // A part handed over whole is the demo's; one passed by pointer stays its owner's.
    bool addPart(std::unique_ptr<cPart> part, float start, float end, int layer);
    bool addPart(cPart* part, float start, float end, int layer);
    void stop() { stopRequested = true; }
    // The one place the frame follows the window: at the start and after every resize or
    // switch between window and full screen.
    void resizeFrame(int newWidth, int newHeight);
    // Applies each part's declared GL state before it draws, and hands each the frame's input.
    bool renderFrame(float time);
    // Takes the GL errors raised since the last check and reports them, naming the part, the
    // first time that part raises any; false when none. Debug builds check after every
    // part's prepare and draw.
    bool reportGlErrors(const cPart& part, const char* call);
    // The parts active at a time, sorted by layer with registration order kept for ties.
    const std::vector<cPart*>& selectParts(float time);
    // The last selection: while a frame is drawn, its parts in drawing order.
    const std::vector<cPart*>& selectedParts() const { return activeParts; }
    // While a frame is drawn: how the parts drawn right after `part` look, for as long a run
    // of them as can be laid over and at most `most`. A part that lays them over in its own
    // pass then calls foldLayers with how many it laid, and the demo does not draw those.
    std::vector<cLayerLook> layersAfter(const cPart& part, std::size_t most);
    void foldLayers(std::size_t count) { foldedLayers = count; }
    // Opens the window and the soundtrack given beforehand, loads, plays on the clock to the
    // end or until stopped; false when the window or its GL context could not be made.
    bool run(cClock& clock);
    // Starts decoding the data folder's files (see cAssets::startLoading); loadData starts
    // it itself when nobody did.
    void startLoading() { assets.startLoading(dataFolder); }
    // Loads every asset with the loading screen and sets the parts up; false when a stop came
    // first, leaving the rest.
    bool loadData();
    // Draws, unseen, one frame for every set of parts the timeline shows from `from` on, then
    // rewinds the parts: what a scene makes on its first draw, and the driver's code for each
    // new combination of state, are made before the show instead of in the frame its scene
    // starts. False when a stop came first.
    bool rehearse(float from);
    virtual void showProgress(float fraction);

    // Seeds the random source from the clock, or from the fixed seed when one was given,
    // so an offline render gives the same pixels run after run.
    void reseedRandom();
    void setFixedSeed(std::uint32_t seed) { fixedSeed = seed; }

private:
    // Reused every frame so selecting the active parts allocates nothing.
    std::vector<cPart*> activeParts;
    // This frame's time and spectrum, read once for all its parts.
    float frameTime = 0.0f;
    cFrameSpectrum spectrum;
    // Set by the part being drawn: the layers after it it laid over.
    std::size_t foldedLayers = 0;
    std::optional<std::uint32_t> fixedSeed;
    std::vector<const cPart*> partsWithGlErrors;
    std::vector<std::unique_ptr<cPart>> ownedParts;
    bool loadingStopped();
    void checkGlErrors(const cPart& part, const char* call);
};
