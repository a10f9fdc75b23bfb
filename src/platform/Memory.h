// Memory from the system for the line heap: the machine's size, reserving
// and releasing one large region of address space, and making pages of it
// resident ahead of use.
#pragma once

#include <cstddef>

namespace pellomar {

// Bytes of memory the machine has; 0 when the system does not say.
std::size_t PhysicalMemoryBytes();
// The size of a page (4096 when the system does not say).
std::size_t PageBytes();

// Reserves bytes (a multiple of PageBytes) of readable and writable address
// space that costs memory only once touched; nullptr when refused.
unsigned char* ReserveRegion(std::size_t bytes);
void ReleaseRegion(unsigned char* region, std::size_t bytes);

// Makes the pages of [at, at + bytes) resident and writable now, so that the
// first write to them does not stop for the system. False when the system
// cannot do it.
bool PopulatePages(unsigned char* at, std::size_t bytes);

}  // namespace pellomar
