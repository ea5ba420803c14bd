#include "app/data_location.h"

#include <filesystem>
#include <system_error>

bool enterAssetFolderParent(const std::string& folderName, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_directory(folderName, code)) return true;
    const fs::path executable = fs::read_symlink("/proc/self/exe", code);
    if (code) {
        error = "cannot locate the executable: " + code.message();
        return false;
    }
    for (fs::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_directory(folder / folderName, code)) {
            fs::current_path(folder, code);
            if (code) {
                error = "cannot enter " + folder.string() + ": " + code.message();
                return false;
            }
            return true;
        }
        if (folder == folder.root_path()) break;
    }
    error = "no \"" + folderName + "\" folder in the working directory or above " +
            executable.parent_path().string();
    return false;
}
