// SPDX-License-Identifier: MIT
// The production's timeline as the script registers it: every row, and what a frame draws.
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/demo.h"
#include "engine/part.h"
#include "parts/clear_buffer.h"
#include "parts/credits_cloud.h"
#include "parts/cube_field.h"
#include "parts/greetings.h"
#include "parts/interlace.h"
#include "parts/layer_bitmap.h"
#include "parts/lit_tunnel.h"
#include "parts/logo.h"
#include "parts/orbit_flight.h"
#include "parts/particle_fountain.h"
#include "parts/plain_tunnel.h"
#include "parts/pyramids.h"
#include "parts/radial_blur.h"
#include "parts/script.h"
#include "parts/spinning_eye.h"

namespace {
// One expected registration: the part's dynamic type, its start and end times, its layer, and for
// cLayerBitmap rows the picture file. The file is null for every other type.
struct cRow {
    std::type_index type;
    float start, end;
    int layer;
    const char* bitmap;
};

// The expected parts in registration order. The FramesDrawTheRowsInLayerOrder cases name parts by
// their 1-based position in this table.
const cRow table[] = {
    {typeid(cClearBuffer), 0, 162000, 0, nullptr},
    {typeid(cLogo), 0, 12850, 3, nullptr},
    {typeid(cLitTunnel), 10850, 35550, 1, nullptr},
    {typeid(cCubeField), 35550, 47400, 1, nullptr},
    {typeid(cRadialBlur), 35550, 47400, 2, nullptr},
    {typeid(cInterlace), 35550, 47400, 3, nullptr},
    {typeid(cLayerBitmap), 35550, 47400, 2, "skreen.png"},
    {typeid(cOrbitFlight), 47400, 71110, 1, nullptr},
    {typeid(cLayerBitmap), 47400, 71110, 2, "skreen.png"},
    {typeid(cSpinningEye), 71110, 82096, 1, nullptr},
    {typeid(cLayerBitmap), 71011, 82096, 2, "skreen.png"},
    {typeid(cPyramids), 82096, 94810, 1, nullptr},
    {typeid(cLayerBitmap), 82096, 94088, 2, "skreen.png"},
    {typeid(cCreditsCloud), 94081, 118510, 1, nullptr},
    {typeid(cLayerBitmap), 94081, 118051, 2, "skreenpart.png"},
    {typeid(cPlainTunnel), 118051, 142022, 1, nullptr},
    {typeid(cLayerBitmap), 118051, 142022, 2, "labyrinth.png"},
    {typeid(cParticleFountain), 142022, 165000, 1, nullptr},
    {typeid(cRadialBlur), 142022, 162000, 2, nullptr},
    {typeid(cInterlace), 142022, 162000, 3, nullptr},
    {typeid(cLayerBitmap), 142022, 162000, 4, "screen.png"},
    {typeid(cGreetings), 145022, 157000, 5, nullptr},
};

class Script : public testing::Test {
protected:
    // Each test gets a fresh cDemo with the script's timeline already registered.
    void SetUp() override { addTimeline(demo); }
    // 1-based table rows of the parts a frame at this time draws, in drawing order.
    std::vector<int> drawnRows(float time)
    {
        std::vector<int> rows;
        // Each selected part pointer is found again in demo.parts, and its index plus 1 gives the
        // table row.
        for (cPart* part : demo.selectParts(time)) {
            const auto found = std::find(demo.parts.begin(), demo.parts.end(), part);
            rows.push_back(static_cast<int>(found - demo.parts.begin()) + 1);
        }
        return rows;
    }
    cDemo demo;
};
}  // namespace

TEST_F(Script, RegistersEveryRowOfTheTableInOrder)
{
    EXPECT_EQ(demo.musicFile, "datas/KoRiM_-_Tide_Of_Ages.mp3");
    EXPECT_EQ(demo.length, 162000.0f);
    ASSERT_EQ(demo.parts.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        cPart* part = demo.parts[i];
        // typeid of the dereferenced part yields the dynamic type, so each row checks which
        // concrete part was registered.
        EXPECT_EQ(std::type_index(typeid(*part)), table[i].type);
        EXPECT_EQ(part->start, table[i].start);
        EXPECT_EQ(part->end, table[i].end);
        EXPECT_EQ(part->layer, table[i].layer);
        // Only rows that name a bitmap are cLayerBitmap; each of them must blend by source alpha.
        if (table[i].bitmap) {
            const auto* bitmap = static_cast<cLayerBitmap*>(part);
            EXPECT_EQ(bitmap->fileName, table[i].bitmap);
            EXPECT_EQ(bitmap->srcBlend, static_cast<GLenum>(GL_SRC_ALPHA));
            EXPECT_EQ(bitmap->dstBlend, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
        }
    }
}

// Parts are drawn by layer, and parts on the same layer keep registration order. At 35550, rows 5
// and 7 are both layer 2 and stay in that order, while row 6 on layer 3 comes last. At 71050, row
// 11 (from 71011) already draws but row 10 (from 71110) does not. At 162000 only row 18 remains,
// so a part's end time is exclusive while its start time is inclusive.
TEST_F(Script, FramesDrawTheRowsInLayerOrder)
{
    const struct {
        float time;
        std::vector<int> rows;
    } cases[] = {
        {0.0f, {1, 2}},
        {11000.0f, {1, 3, 2}},
        {35550.0f, {1, 4, 5, 7, 6}},
        {40000.0f, {1, 4, 5, 7, 6}},
        {71050.0f, {1, 8, 9, 11}},
        {94085.0f, {1, 12, 14, 13, 15}},
        {118300.0f, {1, 14, 16, 17}},
        {150000.0f, {1, 18, 19, 20, 21, 22}},
        {162000.0f, {18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(drawnRows(c.time), c.rows);
    }
    // Never more than six parts at once, whatever the time.
    for (float t = 0.0f; t < 165000.0f; t += 7.0f) ASSERT_LE(demo.selectParts(t).size(), 6u) << t;
}
