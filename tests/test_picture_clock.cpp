// SPDX-License-Identifier: MIT
// The picture's clock against made-up system and sound clocks over the whole production: a
// sound card running fast or slow, jittering readings, uneven frames, an output that stalls
// and no sound at all. No real time passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/picture_clock.h"

namespace {
constexpr double length = 162000.0;
constexpr double sixtyHertz = 1000.0 / 60.0;
// Two neighbouring floats near the production's end lie 1/64 ms apart.
constexpr double floatSlack = 0.02;

// What the output says at a moment of system time: the position heard then, or nothing.
using cHeard = std::function<std::optional<double>(double system)>;
// The system time between frame n and the next.
using cPacing = std::function<double(int n)>;

// A sound card whose clock runs `rate` times the system's. Its first mix is reported at
// `firstMix`, its first sample heard at `firstHeard`; readings wander by up to `jitter` ms
// around the truth, as the time of the last mix does.
struct cSoundCard {
    double rate = 1.0;
    double firstMix = 30.0;
    double firstHeard = 53.0;
    double jitter = 2.0;

    double truth(double system) const { return rate * (system - firstHeard); }
    std::optional<double> reading(double system) const
    {
        if (system < firstMix) return std::nullopt;
        return truth(system) + jitter * std::sin(system * 0.37);
    }
};

struct cTick {
    double system;  // as the player's clock gives it: whole milliseconds
    double picture;
};

std::vector<cTick> play(
    const cHeard& heard, const cPacing& pacing = [](int) { return sixtyHertz; }, double lead = 0.0)
{
    cPictureClock clock;
    std::vector<cTick> ticks;
    double exact = 0.0;
    for (int n = 0; exact <= length; ++n) {
        const double system = std::floor(exact);
        ticks.push_back({system, clock.follow(system, heard(exact), lead)});
        exact += pacing(n);
    }
    return ticks;
}

// Never backwards, and once moving never faster or slower than the system clock by more
// than the slew allows.
void expectSteadyPace(const std::vector<cTick>& ticks)
{
    const double slew = cPictureClock::maxSlew / 1000.0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const double picture = ticks[i].picture - ticks[i - 1].picture;
        const double system = ticks[i].system - ticks[i - 1].system;
        ASSERT_GE(picture, 0.0) << "backwards at " << ticks[i].system << " ms";
        if (ticks[i - 1].picture == 0.0) continue;
        ASSERT_NEAR(picture, system, slew * system + floatSlack) << "at " << ticks[i].system << " ms";
    }
}

double worstGapAfterFirstSecond(const std::vector<cTick>& ticks, const cSoundCard& card)
{
    double worst = 0.0;
    for (const cTick& tick : ticks) {
        if (tick.system >= 1000.0) worst = std::max(worst, std::abs(tick.picture - card.truth(tick.system)));
    }
    return worst;
}

cPacing steady(double hertz)
{
    return [=](int) { return 1000.0 / hertz; };
}
}  // namespace

TEST(PictureClock, FollowsASoundCardRunningFastOrSlowWithinAFrame)
{
    struct cCase {
        const char* name;
        double rate;
        cPacing pacing;
    };
    const cCase cases[] = {
        {"0.1 % fast, 60 fps", 1.001, steady(60.0)},
        {"0.1 % slow, 60 fps", 0.999, steady(60.0)},
        {"0.1 % fast, 144 fps", 1.001, steady(144.0)},
        {"0.1 % slow, frames of 5 and 45 ms", 0.999, [](int n) { return n % 2 ? 45.0 : 5.0; }},
        {"0.3 % fast, 30 fps", 1.003, steady(30.0)},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        cSoundCard card;
        card.rate = c.rate;
        const std::vector<cTick> ticks = play([&](double s) { return card.reading(s); }, c.pacing);
        expectSteadyPace(ticks);
        const double worst = worstGapAfterFirstSecond(ticks, card);
        RecordProperty(c.name, std::to_string(worst));
        EXPECT_LE(worst, 16.0);
        EXPECT_GT(ticks.back().picture, length - 1000.0) << "ran to the end";
    }
}

TEST(PictureClock, TimeZeroIsWhenTheFirstSamplesAreHeard)
{
    // The first mix is reported at 30 ms of system time; the device's buffers put the first
    // sample in the listener's ears 120 ms later.
    cSoundCard card;
    card.firstMix = 30.0;
    card.firstHeard = 150.0;
    card.jitter = 0.0;
    const std::vector<cTick> ticks = play([&](double s) { return card.reading(s); });
    for (const cTick& tick : ticks) {
        if (tick.system > 1000.0) break;
        SCOPED_TRACE(tick.system);
        EXPECT_NEAR(tick.picture, std::max(0.0, tick.system - card.firstHeard), 1.0);
    }
}

TEST(PictureClock, EachFrameShowsTheTimeHeardWhenItAppears)
{
    cSoundCard card;
    card.jitter = 0.0;
    for (const double lead : {0.0, 12.0, 40.0}) {
        SCOPED_TRACE(lead);
        const std::vector<cTick> ticks = play([&](double s) { return card.reading(s); }, steady(60.0), lead);
        expectSteadyPace(ticks);
        for (const cTick& tick : ticks) {
            if (tick.system < 1000.0) continue;
            ASSERT_NEAR(tick.picture, card.truth(tick.system + lead), 1.0) << "at " << tick.system << " ms";
        }
    }
}

// A stall or a dropout puts the sound far from the picture: the picture rejoins it within
// half a second, forward by a jump, backward by holding still (never by running backwards);
// a small error keeps the gentle correction.
TEST(PictureClock, RejoinsTheSoundAfterAStallOrDropout)
{
    constexpr double from = 60000.0;
    constexpr double stallTo = 62000.0;
    cSoundCard card;
    // A sound that loses `lost(s)` milliseconds from `from` on, read with the card's jitter.
    const auto losing = [&](const std::function<double(double)>& lost) -> cHeard {
        return [&, lost](double s) -> std::optional<double> {
            if (s < from) return card.reading(s);
            return *card.reading(s) - lost(s);
        };
    };
    // The output stops at `from` and comes back two seconds behind.
    const auto stallBehind = [&](double s) { return card.truth(s) - std::clamp(s - from, 0.0, stallTo - from); };
    struct cCase {
        const char* name;
        cHeard heard;
        double settledBy;  // system time from which the picture stays `within` of the sound
        double within;
        bool steady;  // the gentle correction only
    };
    const double nearBy = cPictureClock::rejoinLimit + 20.0;
    const cCase cases[] = {
        {"a dropout loses 196 ms at once", losing([](double) { return 196.0; }), from + 500.0, 16.0, false},
        {"26 short dropouts lose 196 ms over two seconds",
         losing([](double s) { return 7.54 * std::min(26.0, std::floor((s - from) / 77.0)); }), from, nearBy, false},
        {"the sound comes back 120 ms ahead", losing([](double) { return -120.0; }), from + 500.0, 16.0, false},
        {"a stall with frozen readings leaves the sound two seconds behind",
         [&](double s) -> std::optional<double> {
             if (s < from) return card.reading(s);
             return s < stallTo ? card.truth(from) : stallBehind(s);
         },
         stallTo + 2000.0 + 500.0, 16.0, false},
        {"a stall without readings leaves the sound two seconds behind",
         [&](double s) -> std::optional<double> {
             if (s < from) return card.reading(s);
             if (s < stallTo) return std::nullopt;
             return stallBehind(s);
         },
         stallTo + 2000.0 + 500.0, 16.0, false},
        {"a small error of 30 ms", losing([](double) { return 30.0; }), from + 8000.0, 16.0, true},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<cTick> ticks = play(c.heard);
        if (c.steady) expectSteadyPace(ticks);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            ASSERT_GE(ticks[i].picture, ticks[i - 1].picture) << "backwards at " << ticks[i].system << " ms";
        }
        for (const cTick& tick : ticks) {
            const std::optional<double> heard = c.heard(tick.system);
            if (tick.system < 1000.0 || (tick.system >= from && tick.system < c.settledBy) || !heard) continue;
            const double within = tick.system < from ? 16.0 : c.within;
            ASSERT_NEAR(tick.picture, *heard, within) << "at " << tick.system << " ms";
        }
    }
}

TEST(PictureClock, WithoutSoundRunsOnTheSystemClockAfterAShortWait)
{
    struct cCase {
        const char* name;
        std::optional<double> reading;
    };
    const cCase cases[] = {
        {"no readings", std::nullopt},
        {"readings that are no number", std::nan("")},
        {"infinite readings", HUGE_VAL},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<cTick> ticks = play([&](double) { return c.reading; });
        expectSteadyPace(ticks);
        for (const cTick& tick : ticks) {
            SCOPED_TRACE(tick.system);
            ASSERT_NEAR(tick.picture, std::max(0.0, tick.system - cPictureClock::startWait), floatSlack);
        }
    }
}
