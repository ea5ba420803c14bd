// SPDX-License-Identifier: MIT
#pragma once
// What the player asks of the system about its own memory.

// Large blocks (decoded pictures and their levels while loading) get mappings of their own,
// given back to the system when freed, instead of staying behind in the heaps as holes.
// Nothing where the allocator already does so.
void giveLargeBlocksBack();

// The process's resident high-water mark in megabytes, 0 when the system does not say.
double peakResidentMegabytes();
