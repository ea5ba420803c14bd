// SPDX-License-Identifier: MIT
// Scanning the asset folder: which names load as what, progress reports, and look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <png.h>

#include "base/report.h"
#include "engine/demo.h"
#include "resources/folder_scan.h"
#include "resources/mesh.h"
#include "resources/shader.h"
#include "resources/texture.h"
#include "tests/support/gl_context.h"
#include "tests/support/n3d_files.h"
#include "tests/support/png_files.h"

namespace {
// A demo that keeps every fraction passed to showProgress, so the tests can check how many load
// steps were reported and in what order.
class cRecordingDemo : public cDemo {
public:
    void showProgress(float fraction) override { progress.push_back(fraction); }
    std::vector<float> progress;
};
}

// Each mark is matched as a case-sensitive substring of the name, so ".png" anywhere counts but
// ".PNG" does not, while ".N3D" must be upper case; one name can carry two marks.
TEST(AssetNames, MarksAreCaseSensitiveSubstrings)
{
    // One row per name with the four kinds it is expected to load as.
    const struct {
        const char* name;
        bool texture, mesh, vertex, fragment;
    } cases[] = {
        {"a.png", true, false, false, false},        {"picture.png.old", true, false, false, false},
        {"Picture.PNG", false, false, false, false}, {"Daath.N3D", false, true, false, false},
        {"cube.n3d", false, false, false, false},    {"x.vso.pso", false, false, true, true},
        {"readme.txt", false, false, false, false},
    };
    for (const auto& c : cases) {
        // Names the failing row in the output, since all rows share the same four checks.
        SCOPED_TRACE(c.name);
        const cAssetKinds kinds = assetKinds(c.name);
        EXPECT_EQ(kinds.texture, c.texture);
        EXPECT_EQ(kinds.mesh, c.mesh);
        EXPECT_EQ(kinds.vertexProgram, c.vertex);
        EXPECT_EQ(kinds.fragmentProgram, c.fragment);
    }
}

// Only names that carry a mark and are regular files are listed, sorted; the folder named like a
// picture and the upper-case PNG are left out.
TEST(Registry, LoadsMarkedFilesInSortedOrderAndReportsProgress)
{
    cGlContext gl;
    cTempFolder folder;
    // 2 by 2 RGB at 8 bits needs 2*2*3 = 12 bytes, here all 100.
    const cPngPicture picture{2, 2, PNG_COLOR_TYPE_RGB, 8, false, std::vector<unsigned char>(12, 100), {}, {}};
    writePngFile(folder.file("a.png"), picture);
    writePngFile(folder.file("picture.png.old"), picture);
    writePngFile(folder.file("Picture.PNG"), picture);
    folder.write("b.N3D", "not really a mesh");
    folder.write("readme.txt", "read me");
    std::filesystem::create_directory(folder.file("folder.png"));

    // b.N3D is listed as a mesh even though its content cannot load, because listing goes by name
    // alone.
    EXPECT_EQ(listAssetNames(folder.path), (std::vector<std::string>{"a.png", "b.N3D", "picture.png.old"}));

    cRecordingDemo demo;
    demo.dataFolder = folder.path;
    demo.loadData();
    // Three listed files give four reports, k/4: loading reports one step more than there are
    // files.
    EXPECT_EQ(demo.progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The mesh file is not filed among the textures, so only the two pictures count.
    ASSERT_EQ(demo.assets.textures().size(), 2u);
    EXPECT_TRUE(demo.assets.textures().at("a.png")->valid());
    EXPECT_TRUE(demo.assets.textures().at("picture.png.old")->valid());

    // A miss files nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(demo.assets.findTexture("Picture.png"), nullptr);
    testing::internal::GetCapturedStderr();
    // The failed look-up must not create an entry under the name it was asked for.
    EXPECT_EQ(demo.assets.textures().count("Picture.png"), 0u);
}

// With no folder there are no files, so the single extra step reports 1.0 on its own.
TEST(Registry, AMissingFolderStillSetsUpAndCompletes)
{
    cRecordingDemo demo;
    demo.dataFolder = "/nonexistent/kestrune/datas";
    demo.loadData();
    // Zero files still give one progress report, so a progress bar always reaches the end.
    EXPECT_EQ(demo.progress, (std::vector<float>{1.0f}));
    EXPECT_TRUE(demo.assets.textures().empty());
}

TEST(Registry, NoAssetsAreSaidOnceNotOncePerLookUp)
{
    cTempFolder folder;
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        // Whoever looked for the folder has said it is missing.
        {folder.file("absent"), ""},
        {folder.path, folder.path + ": no asset files; the production plays without them\n"},
    };
    // loadData may report the empty folder once, and the two look-ups that follow must add nothing
    // to standard error.
    for (const auto& c : cases) {
        cRecordingDemo demo;
        demo.dataFolder = c.path;
        testing::internal::CaptureStderr();
        demo.loadData();
        EXPECT_EQ(demo.assets.findTexture("logo.png"), nullptr);
        EXPECT_EQ(demo.assets.findMesh("cube.N3D"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.path;
    }
}

namespace {
// Texts passed to the report sink while recordBox is installed; loadRecorded clears it before each
// load.
std::vector<std::string> boxTexts;
void recordBox(cSeverity, const std::string& subject, const std::string& text)
{
    boxTexts.push_back(subject + ": " + text);
}

const std::string vertexText = "!!ARBvp1.0\nOPTION ARB_position_invariant;\nMOV result.color, vertex.color;\nEND\n";
const std::string fragmentText = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";

// A folder with a good and a broken mesh and programs of both kinds, one of them marked twice.
void writeMeshesAndPrograms(const cTempFolder& folder)
{
    // One triangle: three positions of three floats each and three indices.
    cN3DContent triangle;
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    triangle.indices = {0, 1, 2};
    folder.write("cube.N3D", makeN3D(triangle).bytes);
    folder.write("broken.N3D", makeN3D(triangle).bytes.substr(0, 30));
    folder.write("v.vso", vertexText);
    folder.write("f.pso", fragmentText);
    folder.write("x.vso.pso", fragmentText);
}

// Loads the folder with the message boxes recorded; returns what went to standard error.
std::string loadRecorded(cRecordingDemo& demo, const cTempFolder& folder)
{
    boxTexts.clear();
    // The previous sink is kept so that it can be restored once loading is done and later reports
    // go where they went before.
    const cReportSink previousSink = setReportSink(recordBox);
    demo.dataFolder = folder.path;
    testing::internal::CaptureStderr();
    demo.loadData();
    // The sink is restored before stderr capture ends, so the returned text covers exactly the
    // load.
    setReportSink(previousSink);
    return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(Registry, FilesMeshesAndProgramsUnderTheirNames)
{
    cGlContext gl;
    cTempFolder folder;
    writeMeshesAndPrograms(folder);
    cRecordingDemo demo;
    const std::string loadErrors = loadRecorded(demo, folder);

    // Five files give six steps of 1/6 each.
    EXPECT_EQ(demo.progress, (std::vector<float>{1 / 6.0f, 2 / 6.0f, 3 / 6.0f, 4 / 6.0f, 5 / 6.0f, 1.0f}));
    EXPECT_NE(loadErrors.find(folder.file("broken.N3D") + ": file ends inside the positions\n"), std::string::npos);
    // The broken mesh keeps an entry next to the good one, even though looking it up returns null.
    ASSERT_EQ(demo.assets.meshes().size(), 2u);
    EXPECT_EQ(demo.assets.findMesh("cube.N3D"), demo.assets.meshes().at("cube.N3D").get());
    EXPECT_EQ(demo.assets.findMesh("cube.N3D")->triangleCount, 1u);

    // The broken mesh was named by its loader, the absent one is said at its first look-up:
    // each once, however often they are asked for.
    testing::internal::CaptureStderr();
    EXPECT_EQ(demo.assets.findMesh("broken.N3D"), nullptr);
    EXPECT_EQ(demo.assets.findMesh("broken.N3D"), nullptr);
    EXPECT_EQ(demo.assets.findMesh("absent.N3D"), nullptr);
    EXPECT_EQ(demo.assets.findMesh("absent.N3D"), nullptr);
    const std::string lookUpErrors = testing::internal::GetCapturedStderr();
    // Exactly one line, from the first look-up of the absent name.
    EXPECT_EQ(std::count(lookUpErrors.begin(), lookUpErrors.end(), '\n'), 1) << lookUpErrors;
    EXPECT_EQ(lookUpErrors.find("broken.N3D"), std::string::npos);
    EXPECT_NE(lookUpErrors.find("absent.N3D"), std::string::npos);

    // x.vso.pso gets a single entry, although its name carries both program marks.
    ASSERT_EQ(demo.assets.programs().size(), 3u);
    EXPECT_TRUE(demo.assets.programs().at("v.vso")->valid());
    EXPECT_EQ(demo.assets.programs().at("v.vso")->target, GLenum(GL_VERTEX_PROGRAM_ARB));
    EXPECT_TRUE(demo.assets.programs().at("f.pso")->valid());
    // Compiled first as a vertex program (refused: one box) and then as a fragment program,
    // which is the object the entry keeps.
    EXPECT_EQ(boxTexts.size(), 1u);
    EXPECT_TRUE(demo.assets.programs().at("x.vso.pso")->valid());
    EXPECT_EQ(demo.assets.programs().at("x.vso.pso")->target, GLenum(GL_FRAGMENT_PROGRAM_ARB));
}

TEST(Registry, ADriverWithoutProgramsSkipsTheProgramFiles)
{
    cGlContext gl;
    cTempFolder folder;
    writeMeshesAndPrograms(folder);
    // Hidden only for this load and shown again right after, so the tests that follow still see
    // the extensions.
    hideProgramExtensions(true);
    cRecordingDemo demo;
    const std::string errors = loadRecorded(demo, folder);
    hideProgramExtensions(false);

    EXPECT_TRUE(demo.assets.programs().empty());
    EXPECT_TRUE(boxTexts.empty());
    // Skipped program files still count as steps: five files, six reports.
    EXPECT_EQ(demo.progress.size(), 6u);
    ASSERT_NE(demo.assets.findMesh("cube.N3D"), nullptr);
    // One line for the refused mesh, one for all the skipped programs.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_NE(errors.find("program files are skipped"), std::string::npos);
}

TEST(Registry, PicturesDecodedAheadAreFiledAndSaidInListingOrder)
{
    cGlContext gl;
    cTempFolder folder;
    // Enough files that the decoding threads run ahead of the uploads, good and bad mixed.
    std::vector<std::string> expectedLines;
    for (int i = 0; i < 12; ++i) {
        const std::string name = std::string("p") + char('a' + i) + ".png";
        // i = 1 and 7 hold plain text; i = 4 and 10 hold only the 8-byte PNG signature, so they
        // are cut short.
        if (i % 3 == 1) {
            folder.write(name, i % 2 ? "not a picture" : "\x89PNG\r\n\x1a\n");
            expectedLines.push_back(folder.file(name) + ": " +
                                    (i % 2 ? "not a PNG file" : "the file ends before the picture does"));
        } else {
            // Sides cycle through 16, 32, 64 and 128; for example, i = 3 gives 16 << 3 = 128.
            const int side = 16 << (i % 4);
            writePngFile(folder.file(name), {side,
                                             side,
                                             PNG_COLOR_TYPE_RGB,
                                             8,
                                             false,
                                             std::vector<unsigned char>(3 * side * side, static_cast<unsigned char>(i)),
                                             {},
                                             {}});
        }
    }
    cRecordingDemo demo;
    const std::string errors = loadRecorded(demo, folder);

    std::string expected;
    for (const std::string& line : expectedLines) expected += line + "\n";
    // Errors must come in name order, pa to pl, whatever order the decoding finishes in.
    EXPECT_EQ(errors, expected);
    // Twelve files give thirteen steps.
    EXPECT_EQ(demo.progress.size(), 13u);
    GLuint lastId = 0;
    for (const auto& [name, texture] : demo.assets.textures()) {
        SCOPED_TRACE(name);
        // The second letter of "pa.png" to "pl.png" gives back the loop index i.
        const int i = name[1] - 'a';
        if (i % 3 == 1) {
            // Failed pictures are still filed, as invalid textures.
            EXPECT_FALSE(texture->valid());
            continue;
        }
        // Names are made in listing order, as one thread loading file after file makes them.
        EXPECT_GT(texture->id, lastId);
        lastId = texture->id;
        EXPECT_EQ(texture->width, 16 << (i % 4));
        // Held once, by the GL: the program keeps no copy of what it uploaded.
        EXPECT_EQ(texture->pixels, nullptr);
        std::vector<unsigned char> level(3 * static_cast<std::size_t>(texture->width * texture->height));
        glBindTexture(GL_TEXTURE_2D, texture->id);
        // With byte alignment each row read back is exactly 3 * width bytes, which matches the
        // size of level.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, level.data());
        // The first byte read back is the red channel of the first pixel, which was filled with i.
        EXPECT_EQ(level[0], i);
    }
}
