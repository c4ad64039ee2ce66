#include "Foundation/StoreFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Sets or clears an environment variable for the scope, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value)
        : name_(name)
    {
        if (const char* old = std::getenv(name))
            previous_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(previous_); }

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> previous_;
};

TEST(StoreFile, DataDirectoryFollowsTheSettingsThenTheXdgDirectoryThenHome)
{
    struct Case {
        std::optional<std::string> dataDir;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/srv/zomarvik-data", "/xdg", "/srv/zomarvik-data"},
        {std::nullopt, "/xdg", "/xdg/zomarvik"},
        {"", "", "/home/tester/.local/share/zomarvik"},
        {std::nullopt, std::nullopt, "/home/tester/.local/share/zomarvik"},
    };
    ScopedEnvironment home("HOME", "/home/tester");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        ScopedEnvironment dataDir("ZOMARVIK_DATA_DIR", row.dataDir);
        ScopedEnvironment xdg("XDG_DATA_HOME", row.xdgDataHome);
        EXPECT_EQ(kit::StoreFile::dataDirectory(), std::filesystem::path(row.expected));
    }
}

}
