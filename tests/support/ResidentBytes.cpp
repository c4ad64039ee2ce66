/*
 * Reads the VmRSS line of /proc/self/status, which is in KiB, and returns it in bytes; for
 * example, 1234 gives 1263616. It returns 0 when there is no such line.
 */
#include "ResidentBytes.h"

#include <fstream>
#include <string>
#include <string_view>

std::size_t residentBytes()
{
    constexpr std::string_view kField = "VmRSS:";
    constexpr std::size_t kBytesPerKiB = 1024;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(kField))
            return std::stoul(line.substr(kField.size())) * kBytesPerKiB;
    }
    return 0;
}
