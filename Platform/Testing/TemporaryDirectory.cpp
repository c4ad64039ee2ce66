/*
 * Makes a uniquely named directory with mkdtemp under the system's temporary path and removes it
 * recursively on destruction.
 */
#include "Testing/TemporaryDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace kit {

TemporaryDirectory::TemporaryDirectory(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in the buffer itself, which is why the pattern string
    // becomes the path.
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a temporary directory", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

}
