// SPDX-License-Identifier: MIT
#include "engine/part.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string partName(const cPart& part)
{
    const char* mangled = typeid(part).name();
    int status = 0;
    // The demangled buffer comes from malloc, hence std::free; a nonzero status falls back to the
    // raw typeid name.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 ? name.get() : mangled;
}
