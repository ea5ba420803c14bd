// SPDX-License-Identifier: MIT
#pragma once
// Shared by the Windows halves of the platform pairs (NAME_windows.cpp), defined in
// base/platform_files_windows.cpp; the POSIX halves have no use for them.
#include <string>

// Text as the C library's narrow calls read it, in the system's code page, for the wide calls.
std::wstring systemWide(const std::string& text);
// The errno closest to a Windows error code, so messages read as they do elsewhere.
int errnoOfWindowsError(unsigned long error);
