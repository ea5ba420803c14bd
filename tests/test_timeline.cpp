// SPDX-License-Identifier: MIT
// The engine's timeline: which parts are active, in which order they prepare and draw,
// and when they are set up; the GL state each part declares and the errors it raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "engine/demo.h"
#include "engine/part.h"
#include "engine/picture_clock.h"
#include "engine/platform.h"
#include "tests/support/gl_context.h"

namespace {

// Records every call of every part into one shared log, as "name:call", and the GL state
// each draw starts from; runs a mess of its own when given one.
class cRecordingPart : public cPart {
public:
    cRecordingPart(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void prepare() override { log.push_back(name + ":prepare"); }
    void draw(const cFrameInput& input) override
    {
        log.push_back(name + ":draw");
        times.push_back(input.time);
        partTimes.push_back(input.partTime);
        if (asksSpectrum) level = input.spectrum->bins()[1];
        drawnWith.push_back(cGlState::current());
        if (mess) mess();
    }
    void setup() override { log.push_back(name + ":setup"); }
    void rewind() override { log.push_back(name + ":rewind"); }

    std::string name;
    std::vector<std::string>& log;
    std::vector<float> times;
    std::vector<float> partTimes;
    bool asksSpectrum = false;
    float level = 0.0f;
    std::vector<cGlState> drawnWith;
    void (*mess)() = nullptr;
};

// A demo that loads from a folder that does not exist and draws no loading screen.
class cQuietDemo : public cDemo {
public:
    cQuietDemo() { dataFolder = "no-such-folder-for-tests"; }
    void showProgress(float fraction) override { progress.push_back(fraction); }
    std::vector<float> progress;
};

class Timeline : public testing::Test {
protected:
    cRecordingPart* add(const std::string& name, float start, float end, int layer)
    {
        parts.emplace_back(std::make_unique<cRecordingPart>(name, log));
        demo.addPart(parts.back().get(), start, end, layer);
        return parts.back().get();
    }
    std::vector<std::string> framesLog(float time)
    {
        log.clear();
        demo.renderFrame(time);
        return log;
    }

    // Each part's draw starts from its declared GL state, so frames need a context.
    cGlContext gl{8, 8};
    std::vector<std::string> log;
    std::vector<std::unique_ptr<cRecordingPart>> parts;
    cQuietDemo demo;
};

}  // namespace

TEST_F(Timeline, AddPartFillsTheFieldsAndRefusesNull)
{
    cRecordingPart* part = add("a", 10.0f, 20.0f, 3);
    EXPECT_EQ(part->start, 10.0f);
    EXPECT_EQ(part->end, 20.0f);
    EXPECT_EQ(part->layer, 3);
    EXPECT_EQ(part->owner, &demo);
    EXPECT_FALSE(demo.addPart(nullptr, 0.0f, 1.0f, 0));
    EXPECT_EQ(demo.parts.size(), 1u);
}

TEST_F(Timeline, IntervalsIncludeTheStartAndExcludeTheEnd)
{
    add("early", 0.0f, 35550.0f, 1);
    add("late", 35550.0f, 162000.0f, 1);
    add("never", 500.0f, 500.0f, 1);
    const struct {
        float time;
        std::vector<std::string> expected;
    } cases[] = {
        {-0.5f, {}},
        {0.0f, {"early:prepare", "early:draw"}},
        {35549.996f, {"early:prepare", "early:draw"}},
        {35550.0f, {"late:prepare", "late:draw"}},
        {500.0f, {"early:prepare", "early:draw"}},
        {162000.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(framesLog(c.time), c.expected);
    }
}

TEST_F(Timeline, LayersSortWithRegistrationOrderKeptAndAllPrepareBeforeDraw)
{
    add("overlay", 0.0f, 100.0f, 3);
    add("sceneA", 0.0f, 100.0f, 1);
    add("clear", 0.0f, 100.0f, 0);
    add("blur", 0.0f, 100.0f, 2);
    add("sceneB", 0.0f, 100.0f, 1);
    add("below", 0.0f, 100.0f, -1);
    add("bitmap", 0.0f, 100.0f, 2);
    const std::vector<std::string> order = {"below", "clear", "sceneA", "sceneB", "blur", "bitmap", "overlay"};
    std::vector<std::string> expected;
    for (const auto& name : order) expected.push_back(name + ":prepare");
    for (const auto& name : order) expected.push_back(name + ":draw");
    EXPECT_EQ(framesLog(50.0f), expected);
}

TEST_F(Timeline, DrawGetsTheTimelinesTimeAndItsOwn)
{
    cRecordingPart* part = add("late", 35550.0f, 40000.0f, 1);
    cRecordingPart* early = add("early", 0.0f, 40000.0f, 1);
    demo.renderFrame(35550.0f);
    demo.renderFrame(36000.5f);
    EXPECT_EQ(part->times, (std::vector<float>{35550.0f, 36000.5f}));
    EXPECT_EQ(part->partTimes, (std::vector<float>{0.0f, 450.5f}));
    EXPECT_EQ(early->partTimes, (std::vector<float>{35550.0f, 36000.5f}));
}

// The spectrum is read from the soundtrack once a frame, at the first part that asks.
TEST_F(Timeline, SpectrumIsReadOnceAFrameAtItsTimeAndOnlyWhenAsked)
{
    class cCountingSound : public cSoundtrack {
    public:
        int reads = 0;
        double askedFor = -1.0;
        void init(const std::string&) override {}
        void play() override {}
        void stop() override {}
        void getSpectrum(double milliseconds, float* buffer) override
        {
            ++reads;
            askedFor = milliseconds;
            buffer[1] = static_cast<float>(reads);
        }
    } sound;
    demo.music = &sound;
    cRecordingPart* first = add("first", 0.0f, 100.0f, 1);
    cRecordingPart* second = add("second", 0.0f, 100.0f, 2);
    const struct {
        bool firstAsks, secondAsks;
        int reads;
    } cases[] = {
        {false, false, 0},
        {true, true, 1},
        {false, true, 2},
        {true, false, 3},
    };
    for (const auto& c : cases) {
        first->asksSpectrum = c.firstAsks;
        second->asksSpectrum = c.secondAsks;
        const float time = 50.0f + static_cast<float>(c.reads);
        demo.renderFrame(time);
        EXPECT_EQ(sound.reads, c.reads);
        if (c.firstAsks || c.secondAsks) {
            EXPECT_EQ(sound.askedFor, time) << "the spectrum heard at the frame's time";
        }
        if (c.firstAsks) {
            EXPECT_EQ(first->level, static_cast<float>(c.reads));
        }
        if (c.secondAsks) {
            EXPECT_EQ(second->level, static_cast<float>(c.reads));
        }
    }
    demo.music = nullptr;
    demo.renderFrame(50.0f);
    EXPECT_EQ(first->level, 0.0f) << "without a soundtrack the spectrum is silence";
}

TEST_F(Timeline, LoadDataSetsEveryPartUpOnceInOrderThenReportsCompletion)
{
    add("second-layer", 100.0f, 200.0f, 2);
    add("never-active", 300.0f, 100.0f, 1);
    add("first-layer", 0.0f, 10.0f, 0);
    demo.loadData();
    EXPECT_EQ(log, (std::vector<std::string>{"second-layer:setup", "never-active:setup", "first-layer:setup"}));
    // Without a data folder nothing loads; the only report is the final one.
    EXPECT_EQ(demo.progress, (std::vector<float>{1.0f}));
}

TEST_F(Timeline, EveryDrawStartsFromItsPartsDeclaredStateWhateverTheOneBeforeLeft)
{
    cGlState fogged = cGlState::scene();
    fogged.fog = true;
    fogged.cullFace = true;
    fogged.colour = cVector4(0.0f, 0.5f, 1.0f, 0.25f);
    cGlState particles = cGlState::overlay();
    particles.depthWrite = false;
    particles.blendDestination = GL_ONE;
    const cGlState states[] = {cGlState::overlay(), cGlState::scene(), fogged, particles, cGlState()};
    for (const cGlState& state : states) {
        cRecordingPart* part = add("p", 0.0f, 100.0f, 1);
        part->glState = state;
        // Leaves everything the next part could depend on switched the other way.
        part->mess = [] {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
            glEnable(GL_LIGHTING);
            glEnable(GL_CULL_FACE);
            glEnable(GL_FOG);
            glDisable(GL_TEXTURE_2D);
            glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
        };
    }
    demo.renderFrame(10.0f);
    demo.renderFrame(20.0f);
    for (std::size_t i = 0; i < std::size(states); ++i) {
        SCOPED_TRACE(states[i].describe());
        ASSERT_EQ(parts[i]->drawnWith.size(), 2u);
        for (const cGlState& drawnWith : parts[i]->drawnWith) EXPECT_EQ(drawnWith, states[i]) << drawnWith.describe();
    }
}

TEST_F(Timeline, GlErrorsAreReportedOnceNamingThePartThatRaisedThem)
{
    add("clean", 0.0f, 100.0f, 0);
    cRecordingPart* faulty = add("faulty", 0.0f, 100.0f, 1);
    faulty->mess = [] { glEnable(GL_TEXTURE_COORD_ARRAY_POINTER); };  // not a capability
    takeGlErrors();
    testing::internal::CaptureStderr();
    faulty->mess();
    EXPECT_TRUE(demo.reportGlErrors(*faulty, "draw"));
    EXPECT_FALSE(demo.reportGlErrors(*parts[0], "draw"));
    faulty->mess();
    EXPECT_TRUE(demo.reportGlErrors(*faulty, "draw"));
    EXPECT_FALSE(demo.reportGlErrors(*faulty, "draw")) << "the flags were left raised";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cRecordingPart (row 2): draw raised"), std::string::npos) << said;
    EXPECT_NE(said.find("invalid enumerant"), std::string::npos) << said;
}

TEST_F(Timeline, RunRefusesToStartWithoutAWindowOrASoundtrack)
{
    struct cStoppedClock : cClock {
        void reset() override {}
        float elapsed() const override { return 0.0f; }
    } clock;
    add("never-set-up", 0.0f, 100.0f, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(demo.run(clock));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("without a window or a soundtrack"), std::string::npos) << said;
    EXPECT_TRUE(log.empty()) << "nothing loads or draws";
}

// A whole run on a made-up machine: each swap moves the system clock on by a frame, and the
// sound card, 0.1 % fast, is heard from 60 ms after play when there is sound at all.
TEST_F(Timeline, RunDrawsInStepWithTheHeardSoundAndRunsAloneWithoutIt)
{
    struct cMadeUpMachine : cScreen, cClock, cSoundtrack {
        bool withSound = true;
        double system = 0.0;
        bool create(const std::string&, int, int, bool, int) override { return true; }
        void handleEvents() override {}
        void swapBuffers() override { system += 1000.0 / 60.0; }
        void destroy() override {}
        void reset() override { system = 0.0; }
        float elapsed() const override { return float(std::floor(system)); }
        void init(const std::string&) override {}
        void play() override {}
        void stop() override {}
        void getSpectrum(double, float*) override {}
        std::optional<double> heardPosition() override
        {
            if (!withSound) return std::nullopt;
            return 1.001 * (system - 60.0);
        }
    };
    cRecordingPart* part = add("timed", 0.0f, 10000.0f, 1);
    demo.setDisplayMode(8, 8, 0, false);
    demo.setLength(5000.0f);
    for (const bool withSound : {true, false}) {
        SCOPED_TRACE(withSound ? "with sound" : "without sound");
        cMadeUpMachine machine;
        machine.withSound = withSound;
        demo.window = &machine;
        demo.music = &machine;
        part->times.clear();
        ASSERT_TRUE(demo.run(machine));
        EXPECT_GT(machine.system, 5000.0) << "ran to the length";
        // The first draw is the rehearsal's, unseen, at the start; the show's frames follow.
        ASSERT_FALSE(part->times.empty());
        EXPECT_EQ(part->times.front(), 0.0f);
        part->times.erase(part->times.begin());
        ASSERT_GT(part->times.size(), 250u);
        EXPECT_TRUE(std::is_sorted(part->times.begin(), part->times.end()));
        // Frame n is drawn after n swaps and appears with the next; from the first second on it
        // shows what is heard then. The clock's whole milliseconds blur the drawing time by one.
        double swapped = 0.0;
        for (std::size_t n = 0; n < part->times.size(); swapped += 1000.0 / 60.0, ++n) {
            if (n < 60) continue;
            const double appears = swapped + 1000.0 / 60.0;
            const double expected = withSound ? 1.001 * (appears - 60.0) : appears - cPictureClock::startWait;
            ASSERT_NEAR(part->times[n], expected, withSound ? 3.0 : 1.5) << "frame " << n;
        }
    }
}

TEST_F(Timeline, RehearsalDrawsEverySetOfPartsFromTheStartOnceThenRewinds)
{
    demo.setLength(100.0f);
    cRecordingPart* back = add("back", 0.0f, 100.0f, 0);
    cRecordingPart* early = add("early", 0.0f, 20.0f, 1);
    cRecordingPart* middle = add("middle", 30.0f, 60.0f, 1);
    // Starts where the middle one ends: one set, drawn once at 60.
    cRecordingPart* late = add("late", 60.0f, 200.0f, 2);
    const struct {
        float from;
        std::vector<float> back, early, middle, late;
    } cases[] = {
        // Sets: {back, early} at 0, {back} at 20, {back, middle} at 30, {back, late} at 60.
        {0.0f, {0.0f, 20.0f, 30.0f, 60.0f}, {0.0f}, {30.0f}, {60.0f}},
        // From inside a scene: its set at the start time, nothing before it.
        {45.0f, {45.0f, 60.0f}, {}, {45.0f}, {60.0f}},
        // Inside the last set: that set alone.
        {70.0f, {70.0f}, {}, {}, {70.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        for (cRecordingPart* part : {back, early, middle, late}) part->times.clear();
        log.clear();
        EXPECT_TRUE(demo.rehearse(c.from));
        EXPECT_EQ(back->times, c.back);
        EXPECT_EQ(early->times, c.early);
        EXPECT_EQ(middle->times, c.middle);
        EXPECT_EQ(late->times, c.late);
        // Every part is rewound once, after the last frame.
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
                  (std::vector<std::string>{"back:rewind", "early:rewind", "middle:rewind", "late:rewind"}));
    }
    demo.stop();
    EXPECT_FALSE(demo.rehearse(0.0f));
}
