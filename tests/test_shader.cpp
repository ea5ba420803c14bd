// SPDX-License-Identifier: MIT
// ARB assembly programs on a real driver: accepted texts, the driver's words for a rejected
// one, the target chosen by the caller, and a driver that lacks the extensions.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/report.h"
#include "resources/shader.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_files.h"

namespace {

// OPTION ARB_position_invariant leaves vertex position to the fixed pipeline, so the program only
// passes the colour through.
const std::string vertexProgram =
    "!!ARBvp1.0\n"
    "OPTION ARB_position_invariant;\n"
    "MOV result.color, vertex.color;\n"
    "END\n";
const std::string fragmentProgram =
    "!!ARBfp1.0\n"
    "MOV result.color, fragment.color;\n"
    "END\n";
// The opcode is misspelt so that the driver refuses the text and supplies its own error string.
const std::string misspeltFragmentProgram =
    "!!ARBfp1.0\n"
    "MOVV result.color, fragment.color;\n"
    "END\n";

struct cMessage {
    cSeverity severity;
    std::string subject;
    std::string text;
};
// recordMessage is a plain function with no context to capture, so the record lives at namespace
// scope and SetUp clears it before each test.
std::vector<cMessage> messages;

void recordMessage(cSeverity severity, const std::string& subject, const std::string& text)
{
    messages.push_back({severity, subject, text});
}

class Programs : public testing::Test {
protected:
    cGlContext context;
    cTempFolder folder;
    cReportSink previousSink = nullptr;

    // Every test depends on both program targets being available. The sink in use is kept so
    // TearDown can put it back.
    void SetUp() override
    {
        ASSERT_TRUE(programTargetSupported(GL_VERTEX_PROGRAM_ARB));
        ASSERT_TRUE(programTargetSupported(GL_FRAGMENT_PROGRAM_ARB));
        messages.clear();
        previousSink = setReportSink(recordMessage);
    }

    void TearDown() override
    {
        setReportSink(previousSink);
        // Undoes hideProgramExtensions(true) from any test, so later tests see the real driver
        // again.
        hideProgramExtensions(false);
    }

    // Loads the file through the loader, quietly unless the driver refuses it.
    cShader loadFile(const std::string& name, const std::string& text, GLenum target)
    {
        folder.write(name, text);
        cShader shader;
        // Standard error is captured around the load, so stderrText holds exactly what the loader
        // printed.
        testing::internal::CaptureStderr();
        cShaderLoader().load(&shader, folder.file(name), target);
        stderrText = testing::internal::GetCapturedStderr();
        return shader;
    }

    std::string stderrText;
};

}  // namespace

// A valid program leaves its target disabled but stays bound: the driver's current binding equals
// the shader's id. Nothing is reported and nothing is printed.
TEST_F(Programs, ValidTextsCompileQuietlyAndLeaveTheTargetOff)
{
    struct cCase {
        const char* name;
        const std::string& text;
        GLenum target;
    } cases[] = {{"x.vso", vertexProgram, GL_VERTEX_PROGRAM_ARB}, {"x.pso", fragmentProgram, GL_FRAGMENT_PROGRAM_ARB}};
    for (const cCase& program : cases) {
        SCOPED_TRACE(program.name);
        const cShader shader = loadFile(program.name, program.text, program.target);
        EXPECT_NE(shader.id, 0u);
        EXPECT_TRUE(shader.valid());
        EXPECT_EQ(shader.target, program.target);
        EXPECT_FALSE(glIsEnabled(program.target));
        GLint bound = 0;
        glGetProgramivARB(program.target, GL_PROGRAM_BINDING_ARB, &bound);
        EXPECT_EQ(GLuint(bound), shader.id);
        EXPECT_EQ(stderrText, "");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Programs, RejectedTextShowsTheFileAndTheDriversWordsOnce)
{
    const cShader shader = loadFile("y.pso", misspeltFragmentProgram, GL_FRAGMENT_PROGRAM_ARB);
    EXPECT_FALSE(shader.valid());
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    ASSERT_EQ(messages.size(), 1u);
    std::string driverText = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    // Drops one trailing newline, so the comparison uses the driver's words without it.
    if (!driverText.empty() && driverText.back() == '\n') driverText.pop_back();
    EXPECT_FALSE(driverText.empty());
    // The box shows the driver's words as given; the file is named on standard error.
    EXPECT_EQ(messages[0].severity, cSeverity::driverError);
    EXPECT_EQ(messages[0].subject, folder.file("y.pso"));
    EXPECT_EQ(messages[0].text, driverText);
    // Standard error gets the file path, a colon and the driver's text on a single line.
    EXPECT_EQ(stderrText, messages[0].subject + ": " + driverText + "\n");
}

TEST_F(Programs, TheCallerChoosesTheTarget)
{
    // The same fragment text is refused as a vertex program.
    EXPECT_FALSE(loadFile("same.vso", fragmentProgram, GL_VERTEX_PROGRAM_ARB).valid());
    EXPECT_TRUE(loadFile("same.pso", fragmentProgram, GL_FRAGMENT_PROGRAM_ARB).valid());
    // Only the vertex attempt fails, so there is exactly one message.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Programs, MissingOrEmptyFileIsRejected)
{
    cShader missing;
    cShaderLoader().load(&missing, folder.file("absent.pso"), GL_FRAGMENT_PROGRAM_ARB);
    EXPECT_FALSE(missing.valid());
    EXPECT_FALSE(loadFile("empty.vso", "", GL_VERTEX_PROGRAM_ARB).valid());
    // A missing file and an empty one each produce one message naming their path, in the order
    // they were loaded.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].subject, folder.file("absent.pso"));
    EXPECT_EQ(messages[1].subject, folder.file("empty.vso"));
}

TEST_F(Programs, ShippedProgramsCompile)
{
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KESTRUNE_SOURCE_DIR "/datas")) {
        const std::string name = entry.path().filename().string();
        for (const auto& [mark, target] :
             {std::pair{".vso", GL_VERTEX_PROGRAM_ARB}, {".pso", GL_FRAGMENT_PROGRAM_ARB}}) {
            // The mark is searched anywhere in the name, not only at its end. A file whose name
            // contains both marks is loaded once for each target.
            if (name.find(mark) == std::string::npos) continue;
            SCOPED_TRACE(name);
            cShader shader;
            cShaderLoader().load(&shader, entry.path().string(), target);
            EXPECT_TRUE(shader.valid());
            ++programs;
        }
    }
    EXPECT_GE(programs, 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Programs, ADriverWithoutTheExtensionsCompilesNothing)
{
    hideProgramExtensions(true);
    EXPECT_FALSE(programTargetSupported(GL_VERTEX_PROGRAM_ARB));
    EXPECT_FALSE(programTargetSupported(GL_FRAGMENT_PROGRAM_ARB));
    cShader shader;
    // Without the extensions, compile returns false and reports nothing to the sink.
    EXPECT_FALSE(shader.compile(fragmentProgram.data(), int(fragmentProgram.size()), GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_TRUE(messages.empty());
}
