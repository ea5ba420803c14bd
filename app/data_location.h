#pragma once
// Finds the asset folder: the working directory when it holds "datas", otherwise the
// nearest folder at or above the executable's own that does, which becomes the working
// directory. So the binary runs from the build tree or by its full path.
#include <string>

// False with a reason when no such folder exists; the working directory is then unchanged.
bool enterAssetFolderParent(const std::string& folderName, std::string& error);
