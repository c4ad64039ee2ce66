#pragma once

#include <cstddef>

// The memory of this process that is in RAM now (its resident set, as the
// system reports it): what a service running in the process really holds,
// the allocator's kept pages included.
std::size_t residentBytes();
