#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// The application's package of resources: the pictures, the region list and
// any other file shipped beside the program. A resource is found by its name
// and type (the file name's extension, without the dot), looked up in the
// resource folders in order: by default the folder of files generated at
// build time (the pictures drawn from their SVG sources, the region list),
// then the source Resources/ folder. A name is a file name, never a path:
// one that names a folder above or holds a separator finds nothing.
//
// The folders are shared by every reader (Image looks its pictures up in the
// same ones); tests point them elsewhere with setResourceFolders(). Safe to
// call from any thread.
namespace kit {

class Bundle {
public:
    static Bundle& mainBundle();

    // The file `name`.`type` in the first folder that has it; nothing when
    // none has it. An empty type looks for `name` itself.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

    std::vector<std::filesystem::path> resourceFolders() const;
    void setResourceFolders(std::vector<std::filesystem::path> folders);
    static std::vector<std::filesystem::path> defaultResourceFolders();

private:
    Bundle();
};

}
