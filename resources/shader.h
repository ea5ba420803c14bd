// SPDX-License-Identifier: MIT
#pragma once
// GPU programs in the ARB assembly text form: ".vso" files are vertex programs, ".pso" files
// fragment programs. The demo's assets own the folder's programs; no program is deleted before exit.
#include <string>

#include <GL/glew.h>

class cShader {
public:
    GLuint id = 0;
    GLenum target = 0;

    // Reserves the program name.
    cShader();
    // Compiles the text into this program for the target. A text the driver rejects is shown
    // with the driver's own error string, after the file's name when one is given; the
    // target's program mode is left disabled.
    bool compile(const char* text, int length, GLenum newTarget, const std::string& fileName = "");
    // Whether the driver took the last text compiled.
    bool valid() const { return compiled; }

private:
    bool compiled = false;
};

class cShaderLoader {
public:
    // Compiles the whole file; a missing or empty file compiles as empty text, which the
    // driver rejects like any other bad program.
    void load(cShader* shader, const std::string& path, GLenum target) const;
};

// Whether the driver offers the assembly-program extension of the target (GL_VERTEX_PROGRAM_ARB
// or GL_FRAGMENT_PROGRAM_ARB); nothing of that extension may be called otherwise.
bool programTargetSupported(GLenum target);
// Makes programTargetSupported answer false for both targets, so tests can play a driver
// without the extensions on one that has them.
void hideProgramExtensions(bool hidden);
