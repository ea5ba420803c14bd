// SPDX-License-Identifier: MIT
#include "resources/shader.h"

#include <vector>

#include "base/report.h"
#include "resources/input.h"

namespace {
bool extensionsHidden = false;
}

bool programTargetSupported(GLenum target)
{
    if (extensionsHidden) return false;
    if (target == GL_VERTEX_PROGRAM_ARB) return GLEW_ARB_vertex_program;
    if (target == GL_FRAGMENT_PROGRAM_ARB) return GLEW_ARB_fragment_program;
    return false;
}

void hideProgramExtensions(bool hidden) { extensionsHidden = hidden; }

cShader::cShader()
{
    if (glGenProgramsARB) glGenProgramsARB(1, &id);
}

bool cShader::compile(const char* text, int length, GLenum newTarget, const std::string& fileName)
{
    target = newTarget;
    compiled = false;
    if (!programTargetSupported(target)) return compiled;
    // A flag left by earlier drawing would hide the driver's verdict on this text.
    glGetError();
    glEnable(target);
    glBindProgramARB(target, id);
    // The length tells the driver where the text ends, yet Mesa's parser also runs strlen over
    // it: a NUL-ended copy keeps that inside the buffer (and an empty text is never null).
    const std::string program(text, text + length);
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, length, program.c_str());
    // Only a rejected text counts; any other flag is read, cleared and ignored.
    compiled = glGetError() != GL_INVALID_OPERATION;
    if (!compiled) {
        const GLubyte* error = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        std::string driverText = error ? reinterpret_cast<const char*>(error) : "";
        // Mesa ends its text with a line break; the report is one line.
        while (!driverText.empty() && driverText.back() == '\n') driverText.pop_back();
        report(cSeverity::driverError, fileName, driverText);
    }
    glDisable(target);
    return compiled;
}

void cShaderLoader::load(cShader* shader, const std::string& path, GLenum target) const
{
    cInputFile input(path);
    std::vector<char> text(static_cast<std::size_t>(input.getSize()));
    input.read(text.size(), 1, text.data());
    shader->compile(text.data(), static_cast<int>(text.size()), target, path);
    input.close();
}
