// SPDX-License-Identifier: MIT
// Start, pause and seeking against a made-up sound card and system clock: the picture and the
// music always move together, the picture never goes back except by a seek, and after a seek
// it follows the sound from the new time. No real time passes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/playback.h"

namespace {
constexpr double frame = 1000.0 / 60.0;
// The output's buffer: what is heard lags what was mixed by this much.
constexpr double latency = 23.0;

// A track that plays, pauses and seeks like the mixer, heard `latency` behind its position.
struct cMadeUpTrack : cSoundtrack {
    const double& system;
    bool playing = false;
    bool paused = false;
    double position = 0.0;  // at `since`
    double since = 0.0;
    std::vector<double> seeks;

    explicit cMadeUpTrack(const double& clock) : system(clock) {}
    double now() const { return paused ? position : position + (system - since); }
    void init(const std::string&) override {}
    void play() override
    {
        playing = true;
        position = 0.0;
        since = system;
    }
    void stop() override { playing = false; }
    void pause(bool newPaused) override
    {
        position = now();
        since = system;
        paused = newPaused;
    }
    void seek(double milliseconds) override
    {
        position = milliseconds;
        since = system;
        seeks.push_back(milliseconds);
    }
    void getSpectrum(double, float*) override {}
    std::optional<double> heardPosition() override
    {
        if (!playing || paused) return std::nullopt;
        return now() - latency;
    }
};

struct PlaybackTest : testing::Test {
    double system = 0.0;
    cMadeUpTrack track{system};
    cPlayback playback;
    float last = 0.0f;

    // Frames for `milliseconds` of system time; the picture never goes back between seeks.
    void run(double milliseconds)
    {
        const double end = system + milliseconds;
        while (system < end) {
            system += frame;
            const float t = playback.time(system);
            ASSERT_GE(t, last) << "the picture went back at " << system;
            last = t;
        }
    }
    void seekBy(double milliseconds)
    {
        playback.seekBy(milliseconds);
        last = playback.time(system);
    }
};
}  // namespace

TEST_F(PlaybackTest, PauseHoldsPictureAndMusicAndResumesWhereItStopped)
{
    playback.startPlaying(&track);
    run(3000.0);
    playback.togglePause();
    const float held = playback.time(system);
    const double heldTrack = track.now();
    run(10000.0);
    EXPECT_TRUE(playback.isPaused());
    EXPECT_EQ(playback.time(system), held) << "the picture moved while paused";
    EXPECT_EQ(track.now(), heldTrack) << "the music moved while paused";

    playback.togglePause();
    run(2000.0);
    // The pause's ten seconds never count: both went on by two seconds.
    EXPECT_NEAR(playback.time(system), held + 2000.0, 30.0);
    EXPECT_NEAR(track.now(), heldTrack + 2000.0, frame + 1.0);
}

TEST_F(PlaybackTest, SeeksMovePictureAndMusicTogetherAndThePictureFollowsFromThere)
{
    playback.startPlaying(&track);
    run(20000.0);
    const struct {
        double by;
        bool whilePaused;
    } seeks[] = {{5000.0, false}, {-5000.0, false}, {-5000.0, true}, {5000.0, true}, {-60000.0, false}};
    for (const auto& s : seeks) {
        SCOPED_TRACE(testing::Message() << "seek by " << s.by << (s.whilePaused ? " while paused" : ""));
        if (s.whilePaused) playback.togglePause();
        const double from = playback.time(system);
        seekBy(s.by);
        const double target = std::max(0.0, from + s.by);
        EXPECT_EQ(playback.time(system), static_cast<float>(target)) << "the picture is not at the target";
        ASSERT_FALSE(track.seeks.empty());
        EXPECT_EQ(track.seeks.back(), target) << "the music was not told";
        if (s.whilePaused) {
            run(1000.0);
            EXPECT_EQ(playback.time(system), static_cast<float>(target)) << "a seek ended the pause";
            playback.togglePause();
        }
        run(1000.0);
        // The picture follows the heard sound at once, not the output's latency ahead of it.
        EXPECT_NEAR(playback.time(system), track.now() - latency, 1.0);
    }
}

TEST_F(PlaybackTest, StartsAtTheStartTimeWithKeysFromBeforeTheBeginning)
{
    const struct {
        const char* what;
        double start;
        bool pauseFirst;
        double seekFirst;
        double expected;
    } cases[] = {
        {"from the beginning", 0.0, false, 0.0, 0.0},
        {"from a start time", 90000.0, false, 0.0, 90000.0},
        {"a seek while loading moves the start", 90000.0, false, -5000.0, 85000.0},
        {"a pause while loading starts paused", 40000.0, true, 0.0, 40000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system = 0.0;
        last = 0.0f;
        cMadeUpTrack sound{system};
        cPlayback fresh;
        fresh.setStart(c.start);
        if (c.pauseFirst) fresh.togglePause();
        if (c.seekFirst != 0.0) fresh.seekBy(c.seekFirst);
        fresh.startPlaying(&sound);
        EXPECT_EQ(fresh.time(system), static_cast<float>(c.expected));
        EXPECT_EQ(sound.now(), c.expected) << "the music starts elsewhere";
        EXPECT_EQ(sound.paused, c.pauseFirst);
        for (int n = 0; n < 120; ++n) fresh.time(system += frame);
        if (c.pauseFirst) {
            EXPECT_EQ(fresh.time(system), static_cast<float>(c.expected));
        } else {
            EXPECT_NEAR(fresh.time(system), c.expected + 2000.0 - latency, 30.0);
        }
    }
}
