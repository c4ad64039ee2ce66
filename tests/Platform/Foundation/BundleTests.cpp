/*
 * Checks how the main bundle finds resources: it searches its resource folders in order and
 * returns the first regular file named name.type. It also checks that the stock folders ship the
 * region list. The fixture points the main bundle at two temporary folders for each test, and
 * TearDown puts the default folders back so later tests see the shipped resources again.
 */
#include "Foundation/Bundle.h"

#include "Foundation/PropertyList.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kit {
namespace {

class BundleTest : public ::testing::Test {
protected:
    TemporaryDirectory first{"bundle-first"};
    TemporaryDirectory second{"bundle-second"};

    void SetUp() override { Bundle::mainBundle().setResourceFolders({first.path(), second.path()}); }
    void TearDown() override { Bundle::mainBundle().setResourceFolders(Bundle::defaultResourceFolders()); }

    static void write(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(BundleTest, FindsAResourceByNameAndTypeInTheFirstFolderThatHasIt)
{
    write(second.path() / "area.plist", "second");
    write(second.path() / "README", "plain");
    // A directory named folder.plist in the first folder must neither match nor hide anything.
    std::filesystem::create_directory(first.path() / "folder.plist");

    EXPECT_EQ(Bundle::mainBundle().pathForResource("area", "plist"), second.path() / "area.plist");
    write(first.path() / "area.plist", "first");
    EXPECT_EQ(Bundle::mainBundle().pathForResource("area", "plist"), first.path() / "area.plist");
    // An empty type matches a file with no extension.
    EXPECT_EQ(Bundle::mainBundle().pathForResource("README", ""), second.path() / "README");

    // A folder is no resource, and a name is never a path.
    EXPECT_FALSE(Bundle::mainBundle().pathForResource("folder", "plist"));
    EXPECT_FALSE(Bundle::mainBundle().pathForResource("missing", "plist"));
    for (const char* name : {"", "..", "../bundle-second/area", "sub/area", "."}) {
        EXPECT_FALSE(Bundle::mainBundle().pathForResource(name, "plist")) << name;
    }
    // The type is refused the same way as a name that holds a separator.
    EXPECT_FALSE(Bundle::mainBundle().pathForResource("area", "/plist"));
}

TEST(BundleDefaults, ShipsTheRegionListAsAPropertyListDictionary)
{
    const auto path = Bundle::mainBundle().pathForResource("area", "plist");
    ASSERT_TRUE(path);
    std::ifstream file(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // rfind at position 0 is a starts-with check for the XML header.
    EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
    const auto regions = PropertyList::decode(bytes);
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->size(), 31u);
}

}
}
