// SPDX-License-Identifier: MIT
#include "app/executable_path.h"

#include <filesystem>
#include <system_error>

std::string executablePath()
{
    std::error_code code;
    // On failure the error_code overload yields an empty path, so the result is an empty string
    // rather than an exception.
    return std::filesystem::read_symlink("/proc/self/exe", code).string();
}
