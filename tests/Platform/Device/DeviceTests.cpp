#include "Device/Device.h"
#include "Foundation/Keychain.h"
#include "Foundation/Random.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using kit::Device;

// The 36-character upper-case text of a version-4 UUID.
bool isUuidText(const std::string& text)
{
    if (text.size() != 36 || text[14] != '4' || std::string("89AB").find(text[19]) == std::string::npos)
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        bool dash = index == 8 || index == 13 || index == 18 || index == 23;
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
        EXPECT_EQ(row.device.buildVersion(), ZOMARVIK_BUILD_VERSION);
    }
    EXPECT_FALSE(Device::named("ipad"));
}

TEST(Device, TheCurrentProfileFollowsTheSettingUnlessOneIsSet)
{
    Device::resetCurrent();
    // The profile is read from the environment, so the test sets it.
    kit::ScopedEnvironmentVariable profile("ZOMARVIK_DEVICE", "iphone4");
    EXPECT_EQ(Device::current().screenHeight(), 480);

    Device custom = Device::iPhone5();
    custom.setSystemVersion("7.1");
    Device::setCurrent(custom);
    EXPECT_EQ(Device::current().systemVersion(), "7.1");

    Device::resetCurrent();
    profile.set(std::nullopt);
    EXPECT_EQ(Device::current().screenHeight(), 568);
}

TEST(Device, IdentifiersAreMadeOnceAndKeptAcrossRuns)
{
    const kit::TemporaryDirectory directory("device-test");
    std::filesystem::path keychainFile = directory / kit::Keychain::kFileName;
    kit::Keychain::resetShared(keychainFile);

    std::uint32_t counter = 0;
    auto fixed = kit::Random::setSourceForTesting([&counter] { return 0x01234567u * ++counter; });
    Device device = Device::iPhone5();
    std::string vendor = device.identifierForVendor();
    std::string advertising = device.advertisingIdentifier();

    EXPECT_TRUE(isUuidText(vendor)) << vendor;
    EXPECT_TRUE(isUuidText(advertising)) << advertising;
    EXPECT_NE(vendor, advertising);
    EXPECT_EQ(device.identifierForVendor(), vendor);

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
    device.setHardwareAddressInterface("nosuchif0");
    Device::HardwareAddressFailure failure {};
    EXPECT_FALSE(device.hardwareAddress(&failure));
    EXPECT_EQ(failure, Device::HardwareAddressFailure::UnknownInterface);

    device.setHardwareAddressInterface("lo");
    EXPECT_TRUE(device.hardwareAddress()) << "the loopback interface has a (zero) link-level address";
}

struct SystemInterface {
    std::string name;
    Device::HardwareAddress address;
};

std::optional<std::string> firstLineOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    return line;
}

std::optional<Device::HardwareAddress> parsedAddress(const std::string& text)
{
    Device::HardwareAddress address {};
    unsigned bytes[6] = {};
    char end = 0;
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                    &bytes[5], &end) != 6)
        return std::nullopt;
    std::copy(std::begin(bytes), std::end(bytes), address.begin());
    return address;
}

// The primary interface as the kernel's own listing in /sys/class/net shows
// it: in interface-index order, the first that is up (flag 0x1), no loopback
// (flag 0x8) and has a non-zero six-byte address.
std::optional<SystemInterface> primaryInterfaceFromSysfs()
{
    constexpr unsigned long kUp = 0x1;
    constexpr unsigned long kLoopback = 0x8;
    std::error_code error;
    std::vector<std::pair<int, SystemInterface>> found;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
        const auto index = firstLineOf(entry.path() / "ifindex");
        const auto flags = firstLineOf(entry.path() / "flags");
        const auto text = firstLineOf(entry.path() / "address");
        const auto address = text ? parsedAddress(*text) : std::nullopt;
        if (!index || !flags || !address)
            continue;
        const unsigned long bits = std::stoul(*flags, nullptr, 16);
        const bool zero = std::all_of(address->begin(), address->end(), [](std::uint8_t byte) { return byte == 0; });
        if ((bits & kUp) && !(bits & kLoopback) && !zero)
            found.push_back({std::stoi(*index), {entry.path().filename().string(), *address}});
    }
    if (found.empty())
        return std::nullopt;
    return std::min_element(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; })
        ->second;
}

TEST(Device, TheProfilesInterfaceIsThePrimaryOneOfThisMachine)
{
    const std::optional<SystemInterface> primary = primaryInterfaceFromSysfs();
    if (!primary)
        GTEST_SKIP() << "this machine has no interface that is up with a hardware address";

    EXPECT_EQ(Device::primaryInterfaceName(), primary->name);
    for (const Device& device : {Device::iPhone5(), Device::iPhone4()}) {
        EXPECT_EQ(device.hardwareAddress(), primary->address) << device.modelIdentifier();
    }

    Device named = Device::iPhone5();
    named.setHardwareAddressInterface(primary->name);
    EXPECT_EQ(named.hardwareAddress(), primary->address) << "named, the same interface reads the same";
}

TEST(Device, AnInterfaceNamedThatDoesNotExistIsUnknown)
{
    for (const std::string name : {"nosuchif0", "", "a-name-longer-than-any-interface-name"}) {
        SCOPED_TRACE(name);
        Device device = Device::iPhone5();
        device.setHardwareAddressInterface(name);
        Device::HardwareAddressFailure failure = Device::HardwareAddressFailure::Unreadable;
        EXPECT_FALSE(device.hardwareAddress(&failure));
        EXPECT_EQ(failure, Device::HardwareAddressFailure::UnknownInterface);
    }
}

}
