// SPDX-License-Identifier: MIT
#include "app/data_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/executable_path.h"
#include "base/report.h"

namespace fs = std::filesystem;

namespace {
// This name is the working-directory place, the name beside the program and in the installed tree,
// and the fallback when nothing is found.
const char* const folderName = "datas";

// Whether the program lies in the build tree (its benchmarks live in a subfolder).
bool insideFolder(const fs::path& program, const fs::path& folder)
{
    // The error_code overloads turn missing or unreadable paths into false instead of exceptions.
    std::error_code code;
    const fs::path base = fs::weakly_canonical(folder, code);
    if (code || base.empty()) return false;
    const fs::path relative = fs::weakly_canonical(program, code).lexically_relative(base);
    // lexically_relative gives an empty path when no relative path exists, and a leading ".." when
    // the program lies outside. For example, base /b/build and program /b/build/bench/p give
    // "bench/p", which counts as inside.
    return !code && !relative.empty() && *relative.begin() != "..";
}
}

cDataSearch thisProcessSearch(const std::string& option)
{
    cDataSearch search;
    search.option = option;
    // When the variable is unset, environment stays empty and dataPlaces skips it.
    if (const char* value = std::getenv("KESTRUNE_DATA")) search.environment = value;
    search.executable = executablePath();
    search.buildFolder = KESTRUNE_BUILD_FOLDER;
    search.sourceData = KESTRUNE_SOURCE_DATA;
    return search;
}

std::vector<cDataPlace> dataPlaces(const cDataSearch& search)
{
    std::vector<cDataPlace> places;
    if (!search.option.empty()) places.push_back({search.option, "--data"});
    if (!search.environment.empty()) places.push_back({search.environment, "KESTRUNE_DATA"});
    places.push_back({folderName, "working directory"});
    // Without a known executable path, only the option, the environment and the working directory
    // are searched.
    if (search.executable.empty()) return places;
    const fs::path programFolder = fs::path(search.executable).parent_path();
    places.push_back({(programFolder / folderName).string(), "beside the program"});
    // lexically_normal folds the "..". For example, /usr/bin/kestrune gives
    // /usr/share/kestrune/datas.
    places.push_back({(programFolder / "../share/kestrune" / folderName).lexically_normal().string(), "installed"});
    if (!search.buildFolder.empty() && insideFolder(search.executable, search.buildFolder)) {
        places.push_back({search.sourceData, "source tree"});
    }
    return places;
}

bool findDataFolder(const std::vector<cDataPlace>& places, std::string& folder, std::string& message)
{
    std::error_code code;
    message.clear();
    for (const cDataPlace& place : places) {
        if (fs::is_directory(place.path, code)) {
            folder = place.path;
            // The message is non-empty only when an earlier place named with --data or
            // KESTRUNE_DATA was not a folder; the note then says which place won.
            if (!message.empty()) message += "using " + place.path + " (" + place.origin + ")";
            return true;
        }
        // A folder the user named but mistyped must not pass unnoticed when another is used.
        if (place.origin != "--data" && place.origin != "KESTRUNE_DATA") continue;
        message += place.origin + " " + place.path + " is not a folder; ";
    }
    // This overwrites any partial note, so the failure message lists every place in search order.
    message = "no asset folder; searched";
    const char* separator = " ";
    for (const cDataPlace& place : places) {
        // Paths are shown absolute so the user sees where relative ones resolved; a failure here
        // is ignored through code.
        message += separator + fs::absolute(place.path, code).lexically_normal().string() + " (" + place.origin + ")";
        separator = ", ";
    }
    return false;
}

std::string locateDataFolder(const std::string& option, const char* program)
{
    // The folder is preset because findDataFolder leaves it untouched when no place is a folder.
    std::string folder = folderName;
    std::string message;
    findDataFolder(dataPlaces(thisProcessSearch(option)), folder, message);
    // A warning is given both when a named place was passed over and when nothing was found.
    if (!message.empty()) report(cSeverity::warning, program, message);
    return folder;
}
