// SPDX-License-Identifier: MIT
// Frames of the production drawn from its own assets at 400 x 300: the particle clouds look
// the same at every frame rate, and scenes that follow the clouds draw whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <GL/glew.h>

#include "engine/main_demo.h"
#include "engine/part.h"
#include "math/random.h"
#include "parts/clear_buffer.h"
#include "parts/credits_cloud.h"
#include "parts/particle_fountain.h"
#include "parts/plain_tunnel.h"
#include "parts/pyramids.h"
#include "parts/script.h"
#include "tests/support/gl_context.h"

namespace {
using cPixels = std::vector<std::uint8_t>;

// Sits in the timeline right after another part and runs a look at the frame when it draws.
class cProbe final : public cPart {
public:
    std::function<void(float)> look;
    void draw(const cFrameInput& input) override
    {
        if (look) look(input.time);
    }
};

// Mean difference of the colour channels, in levels of 255.
double meanDifference(const cPixels& a, const cPixels& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 != 3) sum += std::abs(int(a[i]) - int(b[i]));
    }
    return sum / (static_cast<double>(a.size()) * 3.0 / 4.0);
}

class ProductionFrames : public testing::Test {
protected:
    static inline cGlContext* context = nullptr;
    static inline cMainDemo* demo = nullptr;

    static void SetUpTestSuite()
    {
        context = new cGlContext(400, 300);
        demo = new cMainDemo(1u);
        demo->dataFolder = KESTRUNE_SOURCE_DIR "/datas";
        addTimeline(*demo);
        demo->window = &context->window;
        demo->frame = context->frame;
        demo->loadData();
        // The state a run starts its first frame with, for tests that start over from it.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    }

    static void startAfresh()
    {
        glPopAttrib();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    }

    // The demo and its parts stay until the process ends, as in the player.
    static void TearDownTestSuite() { delete context; }

    // The timeline's part of this class.
    template <class T>
    static cPart* find()
    {
        return *std::find_if(demo->parts.begin(), demo->parts.end(),
                             [](cPart* part) { return typeid(*part) == typeid(T); });
    }

    // Gives a part the row of another.
    static void placeLike(cPart* part, const cPart* row)
    {
        part->start = row->start;
        part->end = row->end;
        part->layer = row->layer;
        part->owner = demo;
    }

    // The copies renew made, one a scene; the timeline's own parts stay the demo's.
    static inline std::map<std::type_index, std::unique_ptr<cPart>> renewed;

    // A fresh copy of a scene in its row, so a cloud starts anew; a copy made before is
    // replaced and freed.
    template <class T>
    static void renew()
    {
        cPart* old = find<T>();
        auto fresh = std::make_unique<T>();
        placeLike(fresh.get(), old);
        *std::find(demo->parts.begin(), demo->parts.end(), old) = fresh.get();
        fresh->setup();
        renewed[typeid(T)] = std::move(fresh);
    }

    // A probe drawn right after the given part in every frame in which that part draws.
    static cProbe* probeAfter(cPart* part)
    {
        cProbe* probe = new cProbe();
        placeLike(probe, part);
        demo->parts.insert(std::find(demo->parts.begin(), demo->parts.end(), part) + 1, probe);
        return probe;
    }

    static void removeProbe(cProbe* probe)
    {
        demo->parts.erase(std::find(demo->parts.begin(), demo->parts.end(), probe));
        delete probe;
    }

    // Every frame of the grid from `from`, then `to` itself, as the render tool draws them.
    static void play(double from, double to, double fps)
    {
        for (double t = from; t < to - 0.01; t += 1000.0 / fps) demo->renderFrame(static_cast<float>(t));
        demo->renderFrame(static_cast<float>(to));
    }
};
}  // namespace

TEST_F(ProductionFrames, CloudsLookTheSameAtEveryFrameRate)
{
    const struct {
        double time;
        double from;  // the cloud's first frame
        void (*renew)();
    } frames[] = {
        {100000.0, 94081.0, &renew<cCreditsCloud>},
        {150000.0, 142022.0, &renew<cParticleFountain>},
    };
    for (const auto& frame : frames) {
        auto picture = [&](double fps) {
            frame.renew();
            randomSeed(1);
            play(frame.from, frame.time, fps);
            return context->readPixels();
        };
        const cPixels sixty = picture(60.0);
        for (double fps : {30.0, 144.0}) {
            const double difference = meanDifference(picture(fps), sixty);
            EXPECT_LE(difference, 1.0) << frame.time << " ms at " << fps << " fps";
        }
    }
}

// The clouds draw without writing depth; the frames after them must still clear and test
// depth as if the cloud had never been there.
TEST_F(ProductionFrames, ScenesAfterACloudDrawWhole)
{
    const struct {
        const char* scene;
        cPart* part;
        double from;  // where the played run starts, with the cloud showing
        std::vector<double> times;
    } cases[] = {
        {"pyramids", find<cPyramids>(), 94000.0, {94100.0, 94400.0, 94800.0}},
        {"tunnel's first frame", find<cPlainTunnel>(), 117900.0, {118051.0}},
    };
    cProbe* cleared = probeAfter(find<cClearBuffer>());
    float farthest = 1.0f;
    std::vector<float> depth(400 * 300);
    cleared->look = [&](float) {
        glReadPixels(0, 0, 400, 300, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        farthest = std::min(farthest, *std::min_element(depth.begin(), depth.end()));
    };
    cPart* cloud = find<cCreditsCloud>();
    const float cloudStart = cloud->start;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        cProbe* probe = probeAfter(c.part);
        std::vector<cPixels> seen;
        probe->look = [&](float time) {
            if (std::find(c.times.begin(), c.times.end(), double(time)) != c.times.end()) {
                seen.push_back(context->readPixels());
            }
        };
        // Without the cloud: each frame alone.
        cloud->start = cloud->end;
        for (double time : c.times) demo->renderFrame(static_cast<float>(time));
        const std::vector<cPixels> alone = seen;
        seen.clear();
        // With the cloud drawn in the frames before and beside.
        cloud->start = cloudStart;
        farthest = 1.0f;
        play(c.from, c.times.back(), 60.0);
        EXPECT_EQ(farthest, 1.0f) << "the clear left depth behind";
        ASSERT_EQ(seen.size(), alone.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_LE(meanDifference(seen[i], alone[i]), 0.5) << c.times[i] << " ms";
        }
        removeProbe(probe);
    }
    removeProbe(cleared);
}

// Lights, material, fog and colour are set by each scene: a frame looks the same whichever
// scene was drawn before it (a seek, or the render tool's second pass).
TEST_F(ProductionFrames, ScenesLookTheSameWhateverWasDrawnBefore)
{
    const struct {
        const char* scene;
        float time;
    } scenes[] = {
        {"lit tunnel", 20000.0f},   {"cube field", 40000.0f}, {"orbit flight", 60000.0f},
        {"spinning eye", 75000.0f}, {"pyramids", 90000.0f},   {"plain tunnel", 130000.0f},
    };
    startAfresh();
    std::vector<cPixels> forward;
    for (const auto& scene : scenes) {
        demo->renderFrame(scene.time);
        forward.push_back(context->readPixels());
    }
    for (std::size_t i = std::size(scenes); i-- > 0;) {
        demo->renderFrame(scenes[i].time);
        EXPECT_LE(meanDifference(context->readPixels(), forward[i]), 0.5) << scenes[i].scene;
    }
}
