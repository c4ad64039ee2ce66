/*
 * Tests the Device profiles. Each named profile must carry fixed phone values. The current profile
 * comes from the ZOMARVIK_DEVICE environment variable unless setCurrent overrides it. The vendor
 * and advertising identifiers are made once and kept in a keychain file across restarts. A
 * hardware address is either the one set on the profile or looked up on a named interface, with a
 * failure reason when the lookup cannot succeed.
 */
#include "Device/Device.h"
#include "Foundation/Keychain.h"
#include "Foundation/Random.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using kit::Device;

// The 36-character upper-case text of a version-4 UUID.
bool isUuidText(const std::string& text)
{
    // The text must be 36 characters, with the version digit 4 at index 14 and one of 8, 9, A or B
    // at index 19.
    if (text.size() != 36 || text[14] != '4' || std::string("89AB").find(text[19]) == std::string::npos)
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        bool dash = index == 8 || index == 13 || index == 18 || index == 23;
        // Indexes 8, 13, 18 and 23 must be dashes. Every other character must be a hex digit that
        // is not lower-case.
        if (dash ? text[index] != '-' : !std::isxdigit(static_cast<unsigned char>(text[index])) || std::islower(text[index]))
            return false;
    }
    return true;
}

TEST(Device, ProfilesCarryThePhonesValues)
{
    struct Case {
        Device device;
        const char* model;
        const char* kind;
        const char* system;
        double width;
        double height;
    };
    const std::vector<Case> cases = {
        {Device::iPhone5(), "iPhone5,2", "iPhone", "7.0", 320, 568},
        {Device::iPhone4(), "iPhone3,1", "iPhone", "6.1", 320, 480},
        {*Device::named("iphone5"), "iPhone5,2", "iPhone", "7.0", 320, 568},
        {*Device::named("iphone4"), "iPhone3,1", "iPhone", "6.1", 320, 480},
        {Device::iPad(), "iPad3,4", "iPad", "7.0", 768, 1024},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(row.device.modelIdentifier(), row.model);
        EXPECT_EQ(row.device.model(), row.kind);
        EXPECT_EQ(row.device.systemVersion(), row.system);
        EXPECT_EQ(row.device.screenWidth(), row.width);
        EXPECT_EQ(row.device.screenHeight(), row.height);
        EXPECT_EQ(row.device.screenScale(), 2);
        EXPECT_EQ(row.device.hardwareAddressInterface(), "en0");
        // The build version must equal the ZOMARVIK_BUILD_VERSION macro the test is compiled with.
        EXPECT_EQ(row.device.buildVersion(), ZOMARVIK_BUILD_VERSION);
    }
    // "ipad" names no profile, even though Device::iPad exists.
    EXPECT_FALSE(Device::named("ipad"));
}

TEST(Device, TheCurrentProfileFollowsTheSettingUnlessOneIsSet)
{
    // Clears any current profile a previous test set, so the environment variable decides.
    Device::resetCurrent();
    // The profile is read from the environment, so the test sets it.
    kit::ScopedEnvironmentVariable profile("ZOMARVIK_DEVICE", "iphone4");
    EXPECT_EQ(Device::current().screenHeight(), 480);

    Device custom = Device::iPhone5();
    custom.setSystemVersion("7.1");
    Device::setCurrent(custom);
    EXPECT_EQ(Device::current().systemVersion(), "7.1");

    Device::resetCurrent();
    // With the variable unset, the default profile has height 568, the same as iPhone5.
    profile.set(std::nullopt);
    EXPECT_EQ(Device::current().screenHeight(), 568);
}

TEST(Device, IdentifiersAreMadeOnceAndKeptAcrossRuns)
{
    const kit::TemporaryDirectory directory("device-test");
    std::filesystem::path keychainFile = directory / kit::Keychain::kFileName;
    kit::Keychain::resetShared(keychainFile);

    std::uint32_t counter = 0;
    // The random source yields 0x01234567 times 1, then times 2 (0x02468ACE), and so on. Every
    // draw is repeatable and differs from the one before, so the two identifiers must differ.
    auto fixed = kit::Random::setSourceForTesting([&counter] { return 0x01234567u * ++counter; });
    Device device = Device::iPhone5();
    std::string vendor = device.identifierForVendor();
    std::string advertising = device.advertisingIdentifier();

    EXPECT_TRUE(isUuidText(vendor)) << vendor;
    EXPECT_TRUE(isUuidText(advertising)) << advertising;
    EXPECT_NE(vendor, advertising);
    EXPECT_EQ(device.identifierForVendor(), vendor);

    // Reloading the shared keychain from the same file stands for a restart. A different profile
    // still reads the same identifiers, so they belong to the keychain and not to the profile.
    kit::Keychain::resetShared(keychainFile);
    EXPECT_EQ(Device::iPhone4().identifierForVendor(), vendor) << "the same after a restart";
    EXPECT_EQ(Device::iPhone4().advertisingIdentifier(), advertising);

    device.setIdentifierForVendor("00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(device.identifierForVendor(), "00000000-0000-0000-0000-000000000001");
}

TEST(Device, HardwareAddressIsTheProfilesOrTheSystemsOrSaysWhyNot)
{
    Device device = Device::iPhone5();
    device.setHardwareAddress(Device::HardwareAddress {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    EXPECT_EQ(device.hardwareAddress(), (Device::HardwareAddress {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));

    device.setHardwareAddress(std::nullopt);
    // An interface that does not exist must return no address and report UnknownInterface through
    // the out pointer.
    device.setHardwareAddressInterface("nosuchif0");
    Device::HardwareAddressFailure failure {};
    EXPECT_FALSE(device.hardwareAddress(&failure));
    EXPECT_EQ(failure, Device::HardwareAddressFailure::UnknownInterface);

    device.setHardwareAddressInterface("lo");
    EXPECT_TRUE(device.hardwareAddress()) << "the loopback interface has a (zero) link-level address";
}

}
