// SPDX-License-Identifier: MIT
#pragma once
// Finds the asset folder wherever the program lives. The places, in order: the folder given
// with --data, the environment variable KESTRUNE_DATA, "datas" in the working directory,
// "datas" beside the executable, "../share/kestrune/datas" from the executable (an installed,
// relocatable tree) and, for a binary still in its build tree, the source tree's "datas".
#include <string>
#include <vector>

struct cDataSearch {
    std::string option;       // --data's value, empty when not given
    std::string environment;  // KESTRUNE_DATA's value, empty when not set
    std::string executable;   // the running program's full path
    std::string buildFolder;  // where the build tree puts its programs
    std::string sourceData;   // the source tree's asset folder
};

struct cDataPlace {
    std::string path;
    std::string origin;  // why it is searched, for the message when nothing is found
};

// What this process searches: the option, its environment and its executable.
cDataSearch thisProcessSearch(const std::string& option);

// The places to try, in order; the source tree only when the executable is in the build tree,
// so an installed copy never depends on where it was built.
std::vector<cDataPlace> dataPlaces(const cDataSearch& search);

// The first place that is a folder. False when none is, with a one-line message naming every
// place; true with a message when a folder the user named was passed over.
bool findDataFolder(const std::vector<cDataPlace>& places, std::string& folder, std::string& message);

// The folder this program loads from; what went wrong is said on standard error, led by
// program (empty when the report names the program itself). Nothing found gives "datas", so
// the production plays without its assets as it always did.
std::string locateDataFolder(const std::string& option, const char* program);
