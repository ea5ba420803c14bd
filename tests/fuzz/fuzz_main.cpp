// SPDX-License-Identifier: MIT
// libFuzzer driver for one entry point, chosen when building (KESTRUNE_FUZZ_ENTRY); a broken
// rule aborts, so libFuzzer keeps the input like any crash.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string broken = KESTRUNE_FUZZ_ENTRY(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
