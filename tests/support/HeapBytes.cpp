#include "HeapBytes.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

std::size_t heapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Small blocks come from the arenas, large ones are mapped on their own.
    auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
