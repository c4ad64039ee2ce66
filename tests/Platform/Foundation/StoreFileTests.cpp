/*
 * Checks how StoreFile::dataDirectory picks its directory from the environment. An explicit
 * data-directory variable wins. Without it, XDG_DATA_HOME is used with the application folder
 * appended. Otherwise a fixed path under HOME is used.
 */
#include "Foundation/StoreFile.h"

#include "Testing/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The data directory is read from the environment, so the test sets it.
using ScopedEnvironment = kit::ScopedEnvironmentVariable;

TEST(StoreFile, DataDirectoryFollowsTheSettingsThenTheXdgDirectoryThenHome)
{
    struct Case {
        std::optional<std::string> dataDir;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    // An empty string counts as unset: the third row sets both variables to empty and still falls
    // back to the path under HOME.
    const std::vector<Case> cases = {
        {"/srv/zomarvik-data", "/xdg", "/srv/zomarvik-data"},
        {std::nullopt, "/xdg", "/xdg/zomarvik"},
        {"", "", "/home/tester/.local/share/zomarvik"},
        {std::nullopt, std::nullopt, "/home/tester/.local/share/zomarvik"},
    };
    ScopedEnvironment home("HOME", "/home/tester");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        // The guards are declared inside the loop, so each row sets its own pair of variables.
        ScopedEnvironment dataDir("ZOMARVIK_DATA_DIR", row.dataDir);
        ScopedEnvironment xdg("XDG_DATA_HOME", row.xdgDataHome);
        EXPECT_EQ(kit::StoreFile::dataDirectory(), std::filesystem::path(row.expected));
    }
}

}
