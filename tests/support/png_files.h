// SPDX-License-Identifier: MIT
#pragma once
// Writes small PNG files with libpng for loader tests, in any colour type and depth.
#include <string>
#include <vector>

struct cPngPicture {
    int width = 1;
    int height = 1;
    int colourType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned char> data;             // packed rows as stored in the file
    std::vector<unsigned char> palette;          // RGB triples for palette pictures
    std::vector<unsigned char> transparency;     // tRNS entries for palette pictures
    std::vector<unsigned short> keyColour = {};  // a tRNS key colour: grey (one value) or red, green, blue
};

void writePngFile(const std::string& path, const cPngPicture& content);

// A PNG header that claims 65535 x 65535 RGBA pixels, with nothing behind it.
std::string hugePngHeader();

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class cTempFolder {
public:
    cTempFolder();
    ~cTempFolder();
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
};
