#pragma once

#include <cstddef>

// The bytes the heap has handed out and not taken back, in this process:
// what allocations hold, whatever address space the allocator keeps around
// them (arenas reserved per thread, pages not yet returned). A sanitized build
// asks the sanitizer's allocator, which stands in for glibc's.
std::size_t heapBytes();
