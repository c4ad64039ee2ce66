// Loads a settings store over a file holding arbitrary bytes, reads every key
// back in every way the application does, and writes the store again. A
// damaged file must only ever be moved aside, never crash or corrupt memory.

#include "Foundation/PropertyList.h"
#include "Foundation/UserDefaults.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A directory of its own for the whole run, removed at exit.
struct WorkDirectory {
    WorkDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~WorkDirectory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

const std::filesystem::path& workDirectory()
{
    static const WorkDirectory directory;
    return directory.path;
}

void readEverything(const kit::UserDefaults& store)
{
    kit::Value contents = store.dictionaryRepresentation();
    for (const std::string& key : contents.keys()) {
        kit::Value value = store.objectForKey(key);
        (void)value.description();
        (void)value.jsonText();
        (void)store.integerForKey(key);
        (void)store.doubleForKey(key);
        (void)store.boolForKey(key);
        (void)store.stringForKey(key);
        (void)store.dataForKey(key);
        (void)store.dictionaryForKey(key);
        (void)store.arrayForKey(key);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = workDirectory() / kit::UserDefaults::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    {
        auto store = kit::UserDefaults::create(file);
        readEverything(*store);

        // Whatever was read must write back and read back the same.
        kit::Value contents = store->dictionaryRepresentation();
        std::optional<kit::Value> again = kit::PropertyList::decode(kit::PropertyList::encode(contents));
        if (!again || again->jsonText() != contents.jsonText())
            std::abort();
    }
    for (const auto& entry : std::filesystem::directory_iterator(workDirectory()))
        std::filesystem::remove(entry.path());
    return 0;
}
