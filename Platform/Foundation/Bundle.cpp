/*
 * Finds resource files by name in a process-wide, mutex-guarded list of folders, seeded from
 * build-time definitions. Each lookup works on a copy of the list.
 */
#include "Foundation/Bundle.h"

#include <mutex>
#include <string>

namespace kit {

namespace {

struct SharedFolders {
    std::mutex mutex;
    // Seeded once, on the first call to sharedFolders().
    std::vector<std::filesystem::path> folders = Bundle::defaultResourceFolders();
};

SharedFolders& sharedFolders()
{
    static SharedFolders shared;
    return shared;
}

bool isPlainFileName(std::string_view name)
{
    // The three-character view holds slash, backslash and NUL, so a name with an embedded NUL is
    // refused too.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name != "." && name != "..";
}

}

Bundle::Bundle() = default;

Bundle& Bundle::mainBundle()
{
    static Bundle bundle;
    return bundle;
}

std::vector<std::filesystem::path> Bundle::defaultResourceFolders()
{
    std::vector<std::filesystem::path> folders;
#ifdef ZOMARVIK_GENERATED_RESOURCES_DIR
    // Only folders whose definitions are set are added; with neither set, the list is empty and
    // every lookup finds nothing.
    folders.emplace_back(ZOMARVIK_GENERATED_RESOURCES_DIR);
#endif
#ifdef ZOMARVIK_RESOURCES_DIR
    folders.emplace_back(ZOMARVIK_RESOURCES_DIR);
#endif
    return folders;
}

std::vector<std::filesystem::path> Bundle::resourceFolders() const
{
    auto& shared = sharedFolders();
    std::lock_guard lock(shared.mutex);
    return shared.folders;
}

void Bundle::setResourceFolders(std::vector<std::filesystem::path> folders)
{
    auto& shared = sharedFolders();
    std::lock_guard lock(shared.mutex);
    shared.folders = std::move(folders);
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type) const
{
    std::string fileName(name);
    if (!type.empty()) {
        fileName += '.';
        fileName += type;
    }
    // Both forms are checked: name ".." with an empty type is refused, and name "a" with type
    // "b/c" gives "a.b/c", which is refused.
    if (!isPlainFileName(name) || !isPlainFileName(fileName)) {
        return std::nullopt;
    }
    for (const auto& folder : resourceFolders()) {
        const auto candidate = folder / fileName;
        std::error_code error;
        // A filesystem error counts as not found, and the search moves on to the next folder.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}
