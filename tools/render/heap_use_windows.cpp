// SPDX-License-Identifier: MIT
#include "tools/render/heap_use.h"

#include <malloc.h>

std::size_t heapInUse()
{
    // The C runtime keeps no running total, so the blocks in use are counted.
    _HEAPINFO entry{};
    std::size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) used += entry._size;
    }
    return used;
}
