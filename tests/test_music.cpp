// SPDX-License-Identifier: MIT
// The soundtrack on SDL's file-writing and silent drivers: what reaches the output, the loop
// join, the fallback when no device opens, a device removed while playing, a missing file,
// and the spectrum of what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "app/music.h"
#include "tools/render/track_spectrum.h"

namespace {
const std::string tone = KESTRUNE_SOURCE_DIR "/tests/data/tone440.mp3";
constexpr double rate = 44100.0;
constexpr double toneHertz = 440.0;
// 440 Hz lies between bins 10 and 11, nearer 10.
constexpr int toneBin = 10;

void useDriver(const char* name) { SDL_setenv("SDL_AUDIODRIVER", name, 1); }

// Polls until the condition holds; the bound only keeps a broken build from hanging the suite.
bool eventually(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<float> spectrum(cSoundtrack& music, double at)
{
    std::vector<float> bins(cSpectrumAnalyser::binCount, 7.0f);
    music.getSpectrum(at, bins.data());
    return bins;
}

// Two seconds of 16-bit stereo at 44100 Hz sweeping from 100 Hz to 5 kHz, so the spectrum
// of every window differs from that of a window a buffer earlier or later.
std::string writeSweep()
{
    const std::string path = testing::TempDir() + "music_sweep_" + std::to_string(getpid()) + ".wav";
    const std::uint32_t frames = 2 * std::uint32_t(rate);
    std::vector<std::int16_t> pcm(2 * frames);
    double phase = 0.0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        phase += 2.0 * M_PI * (100.0 + 4900.0 * i / frames) / rate;
        pcm[2 * i] = std::int16_t(20000.0 * std::sin(phase));
        pcm[2 * i + 1] = std::int16_t(10000.0 * std::sin(2.0 * phase));
    }
    const auto word = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) out.put(char((value >> (8 * b)) & 0xff));
    };
    const std::uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    word(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    word(out, 16, 4);
    word(out, 1, 2);
    word(out, 2, 2);
    word(out, std::uint32_t(rate), 4);
    word(out, std::uint32_t(rate) * 4, 4);
    word(out, 4, 2);
    word(out, 16, 2);
    out << "data";
    word(out, dataBytes, 4);
    for (const std::int16_t sample : pcm) word(out, std::uint16_t(sample), 2);
    return path;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

int loudestBin(const std::vector<float>& bins)
{
    return int(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

// Left channel of the 16-bit stereo the disk driver writes.
std::vector<std::int16_t> capturedLeft(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> left(bytes.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = std::int16_t(std::uint8_t(bytes[4 * i]) | (std::uint8_t(bytes[4 * i + 1]) << 8));
    }
    return left;
}

std::size_t firstSound(const std::vector<std::int16_t>& samples)
{
    const auto it = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) > 1000; });
    return std::size_t(it - samples.begin());
}

// Sample positions where the signal rises through zero; the hysteresis keeps decoder noise
// in a silent stretch from counting as a cycle, so a gap shows as one long interval.
std::vector<std::size_t> risingCrossings(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    constexpr int threshold = 3000;
    std::vector<std::size_t> crossings;
    bool low = false;
    for (std::size_t i = from; i < to; ++i) {
        if (samples[i] < -threshold) low = true;
        if (low && samples[i] > threshold) {
            crossings.push_back(i);
            low = false;
        }
    }
    return crossings;
}
}

TEST(Music, DiskDriverCapturesTheToneLoopingWithoutAGap)
{
    const std::string capture = testing::TempDir() + "music_capture_" + std::to_string(getpid()) + ".raw";
    useDriver("disk");
    SDL_setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    // Two and a half passes of the one-second fixture: two loop joins.
    const std::size_t wanted = std::size_t(2.5 * rate);
    {
        cMusic music;
        music.init(tone);
        music.play();
        // The file is read once the device has closed it: Windows lets no reader share it
        // before. What has been heard has been written.
        const double wantedMs = 1000.0 * double(wanted) / rate;
        ASSERT_TRUE(eventually([&] { return music.heardPosition().value_or(0.0) > wantedMs + 500.0; }));
        music.stop();
    }
    const std::vector<std::int16_t> left = capturedLeft(capture);
    std::remove(capture.c_str());
    const std::size_t start = firstSound(left);
    const std::vector<std::size_t> crossings = risingCrossings(left, start, start + wanted);
    ASSERT_GT(crossings.size(), 1000u);

    const double period = rate / toneHertz;
    const double meanPeriod = double(crossings.back() - crossings.front()) / double(crossings.size() - 1);
    EXPECT_NEAR(meanPeriod, period, 0.5);
    std::size_t longest = 0;
    for (std::size_t i = 1; i < crossings.size(); ++i) longest = std::max(longest, crossings[i] - crossings[i - 1]);
    const double gapMs = (double(longest) - period) * 1000.0 / rate;
    RecordProperty("loopGapMicroseconds", int(gapMs * 1000.0));
    // The decoder trims the encoder's delay and padding, so the join measures no gap at all
    // (below one sample); a millisecond allows for where a rising edge falls.
    EXPECT_LT(gapMs, 1.0);
}

TEST(Music, WithoutADeviceTheSilentDriverStillDrivesTheSpectrum)
{
    useDriver("nonexistent");
    cMusic music;
    music.init(tone);
    EXPECT_EQ(loudestBin(spectrum(music, 100.0)), 0) << "nothing played yet";
    music.play();
    double heard = 0.0;
    ASSERT_TRUE(eventually([&] {
        heard = music.heardPosition().value_or(0.0);
        const std::vector<float> bins = spectrum(music, heard);
        return loudestBin(bins) == toneBin && bins[toneBin] > 0.1f;
    }));
    music.stop();
    const std::vector<float> bins = spectrum(music, heard);
    EXPECT_LT(*std::max_element(bins.begin(), bins.end()), 1e-4f) << "the stopped track's frames were kept";
}

TEST(Music, UnusableFileIsSaidOnceAndLeavesASilentSpectrum)
{
    struct cCase {
        std::string path;
        std::string reason;  // empty: whatever the decoder says
    };
    const cCase cases[] = {
        {"datas/no_such_track.mp3", "No such file or directory"},
        {KESTRUNE_SOURCE_DIR "/tests/data/make_test_tone.sh", ""},
    };
    useDriver("dummy");
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.path);
        cMusic music;
        testing::internal::CaptureStderr();
        music.init(c.path);
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.reason.empty()) {
            EXPECT_EQ(said.rfind(c.path + ": ", 0), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, c.path + ": " + c.reason + "\n");
        }
        music.play();
        EXPECT_EQ(spectrum(music, 500.0), std::vector<float>(cSpectrumAnalyser::binCount, 0.0f));
        music.stop();
        EXPECT_EQ(spectrum(music, 500.0), std::vector<float>(cSpectrumAnalyser::binCount, 0.0f));
    }
}

TEST(Music, WithoutASoundDeviceItSaysSoOnceAndPlaysSilently)
{
    useDriver("no_such_audio_driver");
    cMusic music;
    testing::internal::CaptureStderr();
    music.init(tone);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("no sound device (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    music.play();
    music.stop();
}

TEST(Music, HeardPositionCountsFromTheFirstMixWhilePlaying)
{
    useDriver("dummy");
    {
        cMusic music;
        music.init(tone);
        EXPECT_FALSE(music.heardPosition()) << "nothing played yet";
        music.play();
        ASSERT_TRUE(eventually([&] { return music.heardPosition().has_value(); }));
        // The first mix is heard a device buffer later at the earliest; the position then
        // moves on through the loop join without starting over.
        const double bufferMs = 1024 * 1000.0 / rate;
        const double first = *music.heardPosition();
        EXPECT_GE(first, -bufferMs - 0.01);
        ASSERT_TRUE(eventually([&] {
            const std::optional<double> now = music.heardPosition();
            return now && *now > first + 1500.0;
        }));
        music.stop();
        EXPECT_FALSE(music.heardPosition()) << "stopped";
    }
    cMusic trackless;
    testing::internal::CaptureStderr();
    trackless.init("datas/no_such_track.mp3");
    testing::internal::GetCapturedStderr();
    trackless.play();
    EXPECT_FALSE(trackless.heardPosition()) << "no track";
}

// The player keeps what it mixed and takes the window heard at the time asked for, as the
// offline renderer takes it from the decoded file: the same bins for the same time, where a
// window one device buffer away differs.
TEST(Music, SpectrumAtAHeardTimeIsTheOfflineRenderersForThatTime)
{
    const std::string sweep = writeSweep();
    useDriver("dummy");
    // The offline track decodes on the mixer first, as the player then opens it for itself.
    cTrackSpectrum offline;
    offline.init(sweep);
    spectrum(offline, 0.0);
    cMusic music;
    music.init(sweep);
    music.play();
    double heard = 0.0;
    ASSERT_TRUE(eventually([&] {
        heard = music.heardPosition().value_or(0.0);
        return heard > 1500.0;
    }));
    const double bufferMs = 1024 * 1000.0 / rate;
    for (const double at : {heard - 1000.0, heard - 250.0, heard}) {
        SCOPED_TRACE(at);
        const std::vector<float> player = spectrum(music, at);
        EXPECT_LT(largestDifference(player, spectrum(offline, at)), 1e-4f);
        EXPECT_GT(largestDifference(player, spectrum(offline, at + bufferMs)), 0.01f);
    }
    music.stop();
    std::remove(sweep.c_str());
}

// The removal SDL posts when a headset is pulled, injected: the position is given up so the
// picture runs on its own clock, said once; a capture device going is none of its business.
TEST(Music, ARemovedSoundDeviceIsSaidOnceAndLeavesThePictureItsClock)
{
    useDriver("dummy");
    cMusic music;
    music.init(tone);
    music.play();
    ASSERT_TRUE(eventually([&] { return music.heardPosition().has_value(); }));
    const auto removeDevice = [](bool capture) {
        SDL_Event event = {};
        event.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.iscapture = capture ? 1 : 0;
        SDL_PushEvent(&event);
    };
    removeDevice(true);
    EXPECT_TRUE(music.heardPosition()) << "a microphone went, not the output";

    removeDevice(false);
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(music.heardPosition());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "the sound device was removed; the demo goes on silently\n");
    music.stop();

    // A new device starts afresh.
    music.init(tone);
    music.play();
    EXPECT_TRUE(eventually([&] { return music.heardPosition().has_value(); }));
    music.stop();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The run never deletes its music: the process must still end cleanly while it plays or after
// it stopped, with a device or on the silent driver.
TEST(MusicDeathTest, ProcessEndsCleanlyWithTheMusicLeftOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* driver : {"dummy", "nonexistent"}) {
        for (const bool stopFirst : {false, true}) {
            SCOPED_TRACE(std::string(driver) + (stopFirst ? ", stopped" : ", playing"));
            EXPECT_EXIT(
                {
                    useDriver(driver);
                    auto* music = new cMusic();
                    music->init(tone);
                    music->play();
                    if (stopFirst) music->stop();
                    std::exit(0);
                },
                testing::ExitedWithCode(0), "");
        }
    }
}

// Seeking moves the heard position to the new place; a pause reports none and its length never
// counts. The bounds allow a buffer either side and a loaded machine's delays, far below the
// moves themselves.
TEST(Music, SeekMovesTheHeardPositionAndAPauseDoesNotCount)
{
    useDriver("dummy");
    cMusic music;
    music.init(tone);
    music.play();
    ASSERT_TRUE(eventually([&] { return music.heardPosition().has_value(); }));
    music.seek(800.0);
    std::optional<double> heard;
    ASSERT_TRUE(eventually([&] { return (heard = music.heardPosition()).has_value(); }));
    EXPECT_GT(*heard, 800.0 - 100.0);
    EXPECT_LT(*heard, 800.0 + 500.0);

    const double pausedAt = *heard;
    music.pause(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(music.heardPosition()) << "a position while paused";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    music.pause(false);
    ASSERT_TRUE(eventually([&] { return (heard = music.heardPosition()).has_value(); }));
    EXPECT_LT(*heard, pausedAt + 1000.0) << "the pause's two seconds counted";
    EXPECT_GT(*heard, pausedAt - 100.0);
    music.stop();
}
