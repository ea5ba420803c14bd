// SPDX-License-Identifier: MIT
#include "tools/render/heap_use.h"

#include <malloc.h>

// The heap's use is counted as ordinary allocated blocks plus the blocks served by mmap; free
// arena space is in neither.
std::size_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}
