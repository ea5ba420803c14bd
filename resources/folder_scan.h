// SPDX-License-Identifier: MIT
#pragma once
// Lists the asset folder and applies the name rules that decide what each file is loaded as.
#include <string>
#include <vector>

// Marks a name carries (case-sensitive substrings anywhere in it, so "x.png.old" is a picture).
struct cAssetKinds {
    bool texture = false;
    bool mesh = false;
    bool vertexProgram = false;
    bool fragmentProgram = false;
    bool any() const { return texture || mesh || vertexProgram || fragmentProgram; }
};

cAssetKinds assetKinds(const std::string& name);

// Names of the regular files in the folder that carry a mark, in sorted order so loading is
// reproducible; sub-folders are skipped. A missing or unreadable folder gives no names.
std::vector<std::string> listAssetNames(const std::string& folder);
