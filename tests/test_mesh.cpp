// SPDX-License-Identifier: MIT
// N3D loading and its refusals, face and vertex normals, and drawing on a real context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <GL/glew.h>

#include "resources/mesh.h"
#include "resources/n3d_loader.h"
#include "tests/support/gl_context.h"
#include "tests/support/n3d_files.h"
#include "tests/support/png_files.h"

namespace {

void expectNear(const cVector3& actual, const cVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Three corners of the unit right triangle, counter-clockwise seen from +z.
cN3DContent oneTriangle()
{
    // Positions are x, y, z triples, texture coordinates u, v pairs, and indices triples of vertex
    // numbers.
    cN3DContent content;
    content.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    content.texCoords = {0, 0, 1, 0, 0, 1};
    content.indices = {0, 1, 2};
    return content;
}

class MeshFile : public testing::Test {
protected:
    cTempFolder folder;

    // Loads the bytes into a fresh mesh and keeps what the loader said on standard error.
    std::unique_ptr<cMesh> load(const std::string& bytes, std::string& errors)
    {
        // Every load overwrites the same file in the test's folder.
        folder.write("mesh.N3D", bytes);
        auto mesh = std::make_unique<cMesh>();
        // Capture starts before the loader is built, so everything it writes to standard error
        // lands in errors.
        testing::internal::CaptureStderr();
        cN3DLoader(mesh.get(), path());
        errors = testing::internal::GetCapturedStderr();
        return mesh;
    }

    // Also fails the test if the loader printed anything for content meant to be valid.
    std::unique_ptr<cMesh> loadClean(const cN3DContent& content)
    {
        std::string errors;
        std::unique_ptr<cMesh> mesh = load(makeN3D(content).bytes, errors);
        EXPECT_EQ(errors, "");
        return mesh;
    }

    std::string path() const { return folder.file("mesh.N3D"); }
};

}  // namespace

TEST_F(MeshFile, OneTriangleFacesTheViewerItRunsCounterClockwiseFor)
{
    std::unique_ptr<cMesh> mesh = loadClean(oneTriangle());
    ASSERT_EQ(mesh->vertexCount, 3u);
    ASSERT_EQ(mesh->triangleCount, 1u);
    expectNear(mesh->positions[1], {1, 0, 0});
    EXPECT_EQ(mesh->texCoords[2].v, 1.0f);
    EXPECT_EQ(mesh->indices[2], 2u);
    expectNear(mesh->faceNormals[0], {0, 0, 1});
    for (int i = 0; i < 3; ++i) expectNear(mesh->vertexNormals[i], {0, 0, 1});

    // Recomputing reuses the arrays, as the tunnels do every frame.
    const cVector3* faceNormals = mesh->faceNormals;
    const cVector3* vertexNormals = mesh->vertexNormals;
    // With these arguments the recomputed normals point the other way, −z. Both arrays keep their
    // addresses.
    mesh->computeNormals(true, true);
    EXPECT_EQ(mesh->faceNormals, faceNormals);
    EXPECT_EQ(mesh->vertexNormals, vertexNormals);
    expectNear(mesh->faceNormals[0], {0, 0, -1});
    for (int i = 0; i < 3; ++i) expectNear(mesh->vertexNormals[i], {0, 0, -1});
}

TEST_F(MeshFile, VertexNormalsAverageUnitFaceNormals)
{
    cN3DContent content;
    // Vertices 0 and 1 share the edge of a floor (normal +z) and a wall (normal +x); vertices
    // 4 and 5 are used by nobody, and the last triangle is degenerate (collinear 0, 1, 6).
    content.positions = {0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 5, 5, 9, 9, 9, 0, 2, 0};
    content.indices = {0, 1, 2, 0, 1, 3, 0, 1, 6};
    std::unique_ptr<cMesh> mesh = loadClean(content);
    ASSERT_EQ(mesh->triangleCount, 3u);
    expectNear(mesh->faceNormals[0], {0, 0, 1});
    expectNear(mesh->faceNormals[1], {1, 0, 0});
    expectNear(mesh->faceNormals[2], {0, 0, 0});
    // Vertex 0 sums the floor's (0, 0, 1) and the wall's (1, 0, 0); normalized, that is (1/√2, 0,
    // 1/√2). The degenerate face adds a zero vector and changes nothing.
    const float half = 1.0f / std::sqrt(2.0f);
    expectNear(mesh->vertexNormals[0], {half, 0, half});
    expectNear(mesh->vertexNormals[1], {half, 0, half});
    expectNear(mesh->vertexNormals[2], {0, 0, 1});
    expectNear(mesh->vertexNormals[3], {1, 0, 0});
    expectNear(mesh->vertexNormals[4], {0, 0, 0});
    expectNear(mesh->vertexNormals[5], {0, 0, 0});
    // Unused vertices and one touched only by the degenerate face stay at zero, not NaN.
    expectNear(mesh->vertexNormals[6], {0, 0, 0});
}

TEST_F(MeshFile, HeaderContentAndTrailingBytesChangeNothing)
{
    cN3DContent odd = oneTriangle();
    // A long text, a NaN, a negative number and an empty name must leave the geometry exactly as
    // the plain file's.
    odd.text = std::string(300, 'x');
    odd.firstNumber = std::nanf("");
    odd.secondNumber = -123456;
    odd.objectName = "";
    std::unique_ptr<cMesh> plain = loadClean(oneTriangle());
    std::unique_ptr<cMesh> mesh = loadClean(odd);
    ASSERT_EQ(mesh->vertexCount, plain->vertexCount);
    ASSERT_EQ(mesh->triangleCount, plain->triangleCount);
    for (int i = 0; i < 3; ++i) expectNear(mesh->positions[i], plain->positions[i]);

    std::string errors;
    // Bytes after the triangles are ignored, with no message.
    mesh = load(makeN3D(oneTriangle()).bytes + "trailing bytes", errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(mesh->triangleCount, 1u);
}

// The two header strings are read into one string: each read must be checked against its
// own length, whichever of the two is longer.
TEST_F(MeshFile, HeaderStringsOfEitherLengthOrder)
{
    const std::string longText(300, 'x');
    const struct {
        std::string text, objectName;
    } cases[] = {{longText, ""}, {"", longText}, {"a", "bc"}, {"bc", "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        cN3DContent content = oneTriangle();
        content.text = c.text;
        content.objectName = c.objectName;
        EXPECT_EQ(loadClean(content)->triangleCount, 1u);
    }
}

// Closed: every edge shared by exactly two triangles running it in opposite directions;
// the sign says which way the triangles turn seen from outside.
TEST_F(MeshFile, RecordsWhetherTheMeshIsClosed)
{
    const std::vector<float> tetrahedron = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<std::uint32_t> outward = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    std::vector<std::uint32_t> inward = outward;
    // Swapping the first two indices of a triangle reverses its winding.
    for (std::size_t k = 0; k < inward.size(); k += 3) std::swap(inward[k], inward[k + 1]);
    // The same outward tetrahedron twice: each edge is shared by four triangles.
    std::vector<std::uint32_t> doubled = outward;
    doubled.insert(doubled.end(), outward.begin(), outward.end());
    // Faces wound inconsistently: one triangle turned around.
    std::vector<std::uint32_t> mixed = outward;
    // Only the first triangle is reversed, so its edges run the same way as its neighbours'.
    std::swap(mixed[0], mixed[1]);
    // Corners repeated per face, as a cube with hard edges has them: still closed.
    std::vector<float> split;
    std::vector<std::uint32_t> splitIndices;
    // Each triangle gets its own copies of its three corners, 12 vertices with indices 0 to 11.
    // Closedness is expected anyway, so edges are matched by position, not by index.
    for (std::uint32_t index : outward) {
        split.insert(split.end(), tetrahedron.begin() + 3 * index, tetrahedron.begin() + 3 * index + 3);
        splitIndices.push_back(static_cast<std::uint32_t>(splitIndices.size()));
    }
    const struct {
        const char* what;
        std::vector<float> positions;
        std::vector<std::uint32_t> indices;
        int orientation;
    } cases[] = {
        {"outward", tetrahedron, outward, 1},
        {"inward", tetrahedron, inward, -1},
        {"corners repeated per face", split, splitIndices, 1},
        {"one face missing", tetrahedron, {0, 2, 1, 0, 1, 3, 0, 3, 2}, 0},
        {"single triangle", tetrahedron, {0, 1, 2}, 0},
        {"edges shared by four", tetrahedron, doubled, 0},
        {"one face turned", tetrahedron, mixed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cN3DContent content;
        content.positions = c.positions;
        content.indices = c.indices;
        std::unique_ptr<cMesh> mesh = loadClean(content);
        EXPECT_EQ(mesh->orientation, c.orientation);
        // closed() must agree with a nonzero orientation in every case.
        EXPECT_EQ(mesh->closed(), c.orientation != 0);
    }
}

TEST_F(MeshFile, NoTextureCoordinatesMeansNoArray)
{
    cN3DContent content = oneTriangle();
    content.texCoords.clear();
    std::unique_ptr<cMesh> mesh = loadClean(content);
    EXPECT_EQ(mesh->triangleCount, 1u);
    // With no coordinates in the file the array stays null rather than empty.
    EXPECT_EQ(mesh->texCoords, nullptr);
}

TEST_F(MeshFile, LargeGridLoadsWhole)
{
    // 20000 triangles, each expected to face +z.
    std::unique_ptr<cMesh> mesh = loadClean(gridContent(20000));
    ASSERT_EQ(mesh->triangleCount, 20000u);
    const cVector3 last = mesh->positions[mesh->vertexCount - 1];
    EXPECT_GT(last.x, 0.0f);
    for (std::uint32_t k = 0; k < mesh->triangleCount; ++k) expectNear(mesh->faceNormals[k], {0, 0, 1});
}

TEST_F(MeshFile, BrokenFilesLeaveAnEmptyMeshAndSayWhy)
{
    struct cBroken {
        std::string what;
        std::string bytes;
        std::string reason;
    };
    std::vector<cBroken> cases;

    // Cut at the start of each field and one byte into it.
    const cN3DFile whole = makeN3D(oneTriangle());
    // Ten fields, the first four belonging to the header. Cutting at a field's start leaves it out
    // entirely, and one byte in leaves it partial; both must give the same reason.
    const char* fieldReasons[] = {"the header",
                                  "the header",
                                  "the header",
                                  "the header",
                                  "the vertex count",
                                  "the positions",
                                  "the texture-coordinate count",
                                  "the texture coordinates",
                                  "the triangle count",
                                  "the triangles"};
    for (std::size_t field = 0; field < whole.fieldStarts.size(); ++field) {
        const std::string reason = std::string("file ends inside ") + fieldReasons[field];
        const std::size_t start = whole.fieldStarts[field];
        cases.push_back({"cut at field " + std::to_string(field), whole.bytes.substr(0, start), reason});
        cases.push_back({"cut into field " + std::to_string(field), whole.bytes.substr(0, start + 1), reason});
    }

    cN3DContent content = oneTriangle();
    // At 12 bytes per vertex this count needs 0x300000000 bytes, which wraps to 0 in 32 bits. The
    // loader must still report the positions as cut short.
    content.vertexCount = 0x40000000u;
    cases.push_back({"huge vertex count", makeN3D(content).bytes, "file ends inside the positions"});
    content = oneTriangle();
    content.texCoordCount = 0xFFFFFFFFu;
    cases.push_back({"huge pair count", makeN3D(content).bytes, "file ends inside the texture coordinates"});
    content = oneTriangle();
    // Three indices of 4 bytes per triangle make 0x400000008 bytes, 8 after wrapping to 32 bits.
    // The file must still count as ending inside the triangles.
    content.triangleCount = 0x55555556u;
    cases.push_back({"huge triangle count", makeN3D(content).bytes, "file ends inside the triangles"});
    content = oneTriangle();
    content.texCoords = {0, 0, 1, 0};
    cases.push_back({"fewer pairs than vertices", makeN3D(content).bytes, "2 texture-coordinate pairs for 3 vertices"});
    content = oneTriangle();
    content.indices = {0, 1, 2, 2, 1, 3};
    // Index 3 equals the vertex count, one past the last vertex. Triangles in the message are
    // counted from 0.
    cases.push_back({"index equal to the vertex count", makeN3D(content).bytes, "triangle 1 uses vertex 3 of 3"});
    content = oneTriangle();
    content.indices = {0xFFFFFFFFu, 1, 2};
    cases.push_back({"largest index", makeN3D(content).bytes, "triangle 0 uses vertex 4294967295 of 3"});

    for (const cBroken& broken : cases) {
        SCOPED_TRACE(broken.what);
        std::string errors;
        std::unique_ptr<cMesh> mesh = load(broken.bytes, errors);
        // Each refusal prints the path, a colon, the reason and one newline.
        EXPECT_EQ(errors, path() + ": " + broken.reason + "\n");
        EXPECT_FALSE(mesh->valid());
        // A refused file leaves no partial arrays behind, only a mesh with nothing in it.
        EXPECT_EQ(mesh->vertexCount, 0u);
        EXPECT_EQ(mesh->positions, nullptr);
        EXPECT_EQ(mesh->texCoords, nullptr);
        EXPECT_EQ(mesh->vertexNormals, nullptr);
    }
}

TEST_F(MeshFile, MissingFileIsSaid)
{
    auto mesh = std::make_unique<cMesh>();
    testing::internal::CaptureStderr();
    cN3DLoader(mesh.get(), folder.file("absent.N3D"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), folder.file("absent.N3D") + ": cannot open the file\n");
    EXPECT_FALSE(mesh->valid());
}

namespace {

class MeshDraw : public MeshFile {
protected:
    // Built after the base's folder, and before SetUp makes its GL calls.
    cGlContext context{32, 32};

    void SetUp() override
    {
        // Identity matrices make positions clip coordinates. With lighting, depth and culling off,
        // the triangle draws plain white whichever way it faces.
        glViewport(0, 0, 32, 32);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }

    bool textureArrayEnabled(GLenum unit)
    {
        // Changes the client active texture unit as a side effect, so read that unit before
        // calling this.
        glClientActiveTextureARB(unit);
        return glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    }
};

// The lower-left half of clip space: corners (-1, -1), (1, -1), (-1, 1).
cN3DContent lowerLeftHalf()
{
    cN3DContent content = oneTriangle();
    content.positions = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    return content;
}

}  // namespace

TEST_F(MeshDraw, CoversItsTriangleAndLeavesTextureArraysOn)
{
    std::unique_ptr<cMesh> mesh = loadClean(lowerLeftHalf());
    mesh->draw();
    const std::vector<std::uint8_t> pixels = context.readPixels();
    EXPECT_EQ(context.pixel(pixels, 2, 29), rgba(255, 255, 255));  // near the bottom-left corner
    EXPECT_EQ(context.pixel(pixels, 10, 25), rgba(255, 255, 255));
    EXPECT_EQ(context.pixel(pixels, 29, 2), rgba(0, 0, 0));  // near the top-right corner
    EXPECT_EQ(context.pixel(pixels, 25, 10), rgba(0, 0, 0));

    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    GLint clientUnit = 0;
    // Read before textureArrayEnabled switches the client unit.
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
    EXPECT_EQ(clientUnit, GL_TEXTURE1_ARB);
    EXPECT_TRUE(textureArrayEnabled(GL_TEXTURE0_ARB));
    EXPECT_TRUE(textureArrayEnabled(GL_TEXTURE1_ARB));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MeshDraw, WithoutCoordinatesOrTrianglesNoArrayIsLeftOn)
{
    // The first draw leaves texture arrays on. The bare mesh's draw must turn them off again.
    loadClean(lowerLeftHalf())->draw();
    cN3DContent bare = lowerLeftHalf();
    bare.texCoords.clear();
    loadClean(bare)->draw();
    EXPECT_FALSE(textureArrayEnabled(GL_TEXTURE0_ARB));
    EXPECT_FALSE(textureArrayEnabled(GL_TEXTURE1_ARB));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));

    // A refused file draws nothing at all.
    glClear(GL_COLOR_BUFFER_BIT);
    std::string errors;
    // Only the first 40 bytes are kept, so the loader refuses the file and the draw must add
    // nothing.
    load(makeN3D(lowerLeftHalf()).bytes.substr(0, 40), errors)->draw();
    EXPECT_NE(errors, "");
    const std::vector<std::uint8_t> pixels = context.readPixels();
    EXPECT_EQ(context.pixel(pixels, 2, 29), rgba(0, 0, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The GL copy follows the arrays: a mesh moved and re-normalled between frames, as the tunnels
// do, draws where it is now, not where it was first drawn.
TEST_F(MeshDraw, DrawsItsVerticesAsTheyAreNow)
{
    std::unique_ptr<cMesh> mesh = loadClean(lowerLeftHalf());
    mesh->draw();
    // Negating every position moves the triangle into the upper-right half of clip space.
    for (std::uint32_t i = 0; i < mesh->vertexCount; ++i) mesh->positions[i] = mesh->positions[i] * -1.0f;
    mesh->computeNormals(false, true);
    glClear(GL_COLOR_BUFFER_BIT);
    mesh->draw();
    const std::vector<std::uint8_t> pixels = context.readPixels();
    EXPECT_EQ(context.pixel(pixels, 2, 29), rgba(0, 0, 0));
    EXPECT_EQ(context.pixel(pixels, 29, 2), rgba(255, 255, 255));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A driver without buffer objects gets the same triangles from client arrays, with the
// arrays left as the buffer path leaves them.
TEST_F(MeshDraw, WithoutBufferObjectsDrawsTheSamePixels)
{
    std::unique_ptr<cMesh> buffered = loadClean(lowerLeftHalf());
    buffered->draw();
    const std::vector<std::uint8_t> expected = context.readPixels();
    glClear(GL_COLOR_BUFFER_BIT);
    {
        // The mesh is declared after the driver object, so it is destroyed first. Both are gone
        // before the pixels are read.
        cWithoutBufferObjects driver;
        std::unique_ptr<cMesh> mesh = loadClean(lowerLeftHalf());
        mesh->draw();
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_TRUE(textureArrayEnabled(GL_TEXTURE0_ARB));
    }
    // The whole frame must match the buffered draw's frame pixel for pixel.
    EXPECT_EQ(context.readPixels(), expected);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
