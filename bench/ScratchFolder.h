#pragma once

// A folder of the benchmarks' own in the temporary folder, made when the
// object is and removed with everything in it when it goes.

#include <filesystem>
#include <string>

namespace bench_scale {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}
