/*
 * Checks DesktopDevice::setUp. Installed URL schemes come from ShellOptions and from an
 * environment variable. They are kept in the data directory and read back after a restart. Offline
 * mode turns on airplane mode. The App Store lookup address is exported from the service URL's
 * scheme, host and port.
 */
#include "DesktopDevice.h"

#include "Device/AppStore.h"
#include "Net/AirplaneMode.h"
#include "ShellOptions.h"
#include "ShellTestFixture.h"
#include "UI/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DesktopDeviceTest : public ShellTest {
protected:
    // The variable named by kInstalledSchemesVariable; dataDirectory, serviceURL and directory
    // come from ShellTest.
    kit::ScopedEnvironmentVariable installed{DesktopDevice::kInstalledSchemesVariable};
};

TEST_F(DesktopDeviceTest, InstallsFromTheOptionsAndTheSettingAndKeepsThemInTheDataDirectory)
{
    dataDirectory.set(directory.string());
    // Commas and runs of spaces both separate schemes, and the trailing comma adds none: three
    // schemes here, four with the option's.
    installed.set(" weixin, mqq  sinaweibo,");
    ShellOptions options;
    options.installedSchemes = {"xingkongreader"};
    DesktopDevice::setUp(options);

    auto& application = kit::Application::shared();
    for (const char* scheme : {"xingkongreader", "weixin", "mqq", "sinaweibo"})
        EXPECT_TRUE(application.canOpenURL(std::string(scheme) + "://")) << scheme;
    EXPECT_FALSE(kit::AirplaneMode::isOn());

    // With the shared application reset and the variable emptied, the four schemes after the
    // second setUp can only come from the data directory.
    kit::Application::resetShared();
    installed.set("");
    DesktopDevice::setUp(ShellOptions{});
    EXPECT_EQ(kit::Application::shared().installedSchemes().size(), 4u) << "kept across a restart";
}

TEST_F(DesktopDeviceTest, OfflineStartsInAirplaneModeAndTheStoreIsTheServices)
{
    dataDirectory.set(directory.string());
    serviceURL.set("http://127.0.0.1:8123/index.php");
    ShellOptions options;
    options.offline = true;
    DesktopDevice::setUp(options);
    EXPECT_TRUE(kit::AirplaneMode::isOn());
    // setUp hands AppStore the lookup address through this environment variable.
    EXPECT_STREQ(std::getenv(kit::AppStore::kLookupAddressVariable), "http://127.0.0.1:8123/store/lookup");
}

TEST(DesktopDeviceAddress, TheStoreLookupIsOnTheServicesHost)
{
    EXPECT_EQ(DesktopDevice::storeLookupAddress("http://127.0.0.1:8360/index.php"), "http://127.0.0.1:8360/store/lookup");
    // The path and query are dropped, and only the scheme, host and port are kept.
    EXPECT_EQ(DesktopDevice::storeLookupAddress("https://example.com/api/index.php?x=1"), "https://example.com/store/lookup");
    // A bracketed IPv6 host keeps its port.
    EXPECT_EQ(DesktopDevice::storeLookupAddress("http://[::1]:80/"), "http://[::1]:80/store/lookup");
    // A non-http scheme or text that is not a URL gives an empty string.
    EXPECT_EQ(DesktopDevice::storeLookupAddress("ftp://example.com/"), "");
    EXPECT_EQ(DesktopDevice::storeLookupAddress("nonsense"), "");
}

}
