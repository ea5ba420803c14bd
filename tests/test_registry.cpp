// Scanning the asset folder: which names load as what, progress reports, and look-ups.
#include <gtest/gtest.h>

#include <filesystem>
#include <png.h>

#include "engine/demo.h"
#include "resources/folder_scan.h"
#include "resources/texture.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_files.h"

namespace {
class cRecordingDemo : public cDemo {
public:
    void showProgress(float fraction) override { progress.push_back(fraction); }
    std::vector<float> progress;
};
}

TEST(AssetNames, MarksAreCaseSensitiveSubstrings)
{
    const struct { const char* name; bool texture, mesh, vertex, fragment; } cases[] = {
        {"a.png", true, false, false, false},
        {"picture.png.old", true, false, false, false},
        {"Picture.PNG", false, false, false, false},
        {"Daath.N3D", false, true, false, false},
        {"cube.n3d", false, false, false, false},
        {"x.vso.pso", false, false, true, true},
        {"readme.txt", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cAssetKinds kinds = assetKinds(c.name);
        EXPECT_EQ(kinds.texture, c.texture);
        EXPECT_EQ(kinds.mesh, c.mesh);
        EXPECT_EQ(kinds.vertexProgram, c.vertex);
        EXPECT_EQ(kinds.fragmentProgram, c.fragment);
    }
}

TEST(Registry, LoadsMarkedFilesInSortedOrderAndReportsProgress)
{
    cGlContext gl;
    cTempFolder folder;
    const cPngSpec picture{2, 2, PNG_COLOR_TYPE_RGB, 8, false, std::vector<unsigned char>(12, 100), {}, {}};
    writePngFile(folder.file("a.png"), picture);
    writePngFile(folder.file("picture.png.old"), picture);
    writePngFile(folder.file("Picture.PNG"), picture);
    folder.write("b.N3D", "not really a mesh");
    folder.write("readme.txt", "read me");
    std::filesystem::create_directory(folder.file("folder.png"));

    EXPECT_EQ(listAssetNames(folder.path), (std::vector<std::string>{"a.png", "b.N3D", "picture.png.old"}));

    cRecordingDemo demo;
    demo.dataFolder = folder.path;
    demo.loadData();
    EXPECT_EQ(demo.progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    ASSERT_EQ(demo.textures.size(), 2u);
    EXPECT_NE(demo.textures.at("a.png")->id, 0u);
    EXPECT_NE(demo.textures.at("picture.png.old")->id, 0u);

    // A miss inserts an empty entry, as an ordered map's subscript does.
    EXPECT_EQ(demo.textures["Picture.png"], nullptr);
    EXPECT_EQ(demo.textures.count("Picture.png"), 1u);
    EXPECT_EQ(demo.findTexture("Picture.png"), nullptr);
}

TEST(Registry, AMissingFolderStillSetsUpAndCompletes)
{
    cRecordingDemo demo;
    demo.dataFolder = "/nonexistent/kestrune/datas";
    demo.loadData();
    EXPECT_EQ(demo.progress, (std::vector<float>{1.0f}));
    EXPECT_TRUE(demo.textures.empty());
}
