// SPDX-License-Identifier: MIT
#include "resources/folder_scan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// Several kinds can be set at once, as in "a.png.N3D", since each mark is tested on its own and
// only whether it occurs is used.
cAssetKinds assetKinds(const std::string& name)
{
    cAssetKinds kinds;
    kinds.texture = name.rfind(".png") != std::string::npos;
    kinds.mesh = name.rfind(".N3D") != std::string::npos;
    kinds.vertexProgram = name.rfind(".vso") != std::string::npos;
    kinds.fragmentProgram = name.rfind(".pso") != std::string::npos;
    return kinds;
}

std::vector<std::string> listAssetNames(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    // A folder that cannot be opened sets error and ends the loop before its first pass; a failed
    // increment also ends it, keeping the names found so far.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be read answers false and is skipped.
        if (!entry->is_regular_file(typeError)) continue;
        const std::string name = entry->path().filename().string();
        if (assetKinds(name).any()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
