/*
 * Makes a uniquely named folder under the system temporary folder with mkdtemp, throwing if that
 * fails, and removes it recursively when destroyed.
 */
#include "ScratchFolder.h"

#include <stdexcept>
#include <stdlib.h>

namespace bench_scale {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zomarvik-bench-XXXXXX").string();
    // mkdtemp fills in the six X's inside the buffer, so the pattern is passed as writable string
    // data.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the benchmark");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::remove_all(m_path);
}

}
