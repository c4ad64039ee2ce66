/*
 * Builds device profiles as plain values and keeps the one in use in a mutex-guarded optional.
 * When no profile is set, each call builds one from the environment setting. Vendor and
 * advertising identifiers come from the profile when it fixes them; otherwise they are read from
 * the keychain and made once, as random UUID texts. A hardware address is either fixed by the
 * profile, read by ioctl for a named interface, or found by scanning getifaddrs when the profile
 * names the primary alias.
 */
#include "Device/Device.h"

#include "Foundation/Keychain.h"
#include "Foundation/Random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <iostream>
#include <linux/if_packet.h>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr const char* kIdentifierService = "zomarvik.device";
constexpr const char* kVendorAccount = "identifierForVendor";
constexpr const char* kAdvertisingAccount = "advertisingIdentifier";
// The sizes are in points; 320 × 568 at scale 2 gives a screen of 640 × 1136 pixels.
constexpr double kRetinaScale = 2;
constexpr double kScreenWidthPoints = 320;
constexpr double kTallScreenHeightPoints = 568;
constexpr double kShortScreenHeightPoints = 480;
constexpr double kTabletScreenWidthPoints = 768;
constexpr double kTabletScreenHeightPoints = 1024;

// An empty optional means no profile is set, so current() follows the environment.
struct CurrentDevice {
    std::mutex mutex;
    std::optional<Device> device;
};

CurrentDevice& currentDevice()
{
    static CurrentDevice current;
    return current;
}

Device profileFromEnvironment()
{
    const char* name = std::getenv("ZOMARVIK_DEVICE");
    // An empty setting counts as unset and gives the default profile without a warning.
    if (!name || !*name)
        return Device::iPhone5();
    if (std::optional<Device> device = Device::named(name))
        return *device;
    // call_once prints the warning once per process, even if a later call sees a different unknown
    // name.
    static std::once_flag warned;
    std::call_once(warned, [name] {
        std::cerr << "zomarvik: unknown ZOMARVIK_DEVICE \"" << name << "\" (iphone4 or iphone5); using iphone5\n";
    });
    return Device::iPhone5();
}

// Takes the identifier kept for this installation, making it on first use.
// The lock keeps two threads from making two different ones.
std::string installationIdentifier(const char* account)
{
    static std::mutex creation;
    std::lock_guard lock(creation);
    Keychain& keychain = Keychain::shared();
    // A kept but empty entry counts as absent and is replaced, so a blank text never becomes the
    // identifier.
    if (std::optional<std::string> kept = keychain.password(kIdentifierService, account); kept && !kept->empty())
        return *kept;
    std::string made = Device::makeUuidText();
    keychain.setPassword(made, kIdentifierService, account);
    return made;
}

std::optional<Device::HardwareAddress> fail(Device::HardwareAddressFailure why,
                                            Device::HardwareAddressFailure* failure)
{
    if (failure)
        *failure = why;
    return std::nullopt;
}

std::optional<Device::HardwareAddress> namedInterfaceAddress(const std::string& interface,
                                                             Device::HardwareAddressFailure* failure)
{
    // The name must fit ifr_name with room for its terminator. The request is zero-initialised, so
    // copying size() bytes leaves the name terminated. if_nametoindex returns 0 for an interface
    // that does not exist.
    if (interface.empty() || interface.size() >= IFNAMSIZ || if_nametoindex(interface.c_str()) == 0)
        return fail(Device::HardwareAddressFailure::UnknownInterface, failure);

    // The socket only carries the ioctl and is closed right after it, whatever the result.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(Device::HardwareAddressFailure::Unreadable, failure);
    ifreq request {};
    std::memcpy(request.ifr_name, interface.c_str(), interface.size());
    int result = ::ioctl(fd, SIOCGIFHWADDR, &request);
    ::close(fd);
    if (result != 0)
        return fail(Device::HardwareAddressFailure::Unreadable, failure);

    Device::HardwareAddress address {};
    std::memcpy(address.data(), request.ifr_hwaddr.sa_data, address.size());
    return address;
}

struct LinkInterface {
    std::string name;
    Device::HardwareAddress address;
};

// The link-layer entry of an interface that is up, is no loopback and has a
// non-zero hardware address of the usual six bytes; nothing for any other.
std::optional<LinkInterface> qualifyingInterface(const ifaddrs& entry)
{
    // Only AF_PACKET entries carry the link-layer address; the same interface's IPv4 and IPv6
    // entries are skipped here.
    if (!entry.ifa_addr || entry.ifa_addr->sa_family != AF_PACKET)
        return std::nullopt;
    if (!(entry.ifa_flags & IFF_UP) || (entry.ifa_flags & IFF_LOOPBACK))
        return std::nullopt;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    Device::HardwareAddress address {};
    if (link->sll_halen != address.size())
        return std::nullopt;
    std::memcpy(address.data(), link->sll_addr, address.size());
    if (std::all_of(address.begin(), address.end(), [](std::uint8_t byte) { return byte == 0; }))
        return std::nullopt;
    return LinkInterface {entry.ifa_name, address};
}

std::optional<LinkInterface> primaryInterface()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    // The owner frees the list on every return. LinkInterface copies the name into a std::string,
    // so the result outlives the list.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(list, &::freeifaddrs);
    // The first qualifying entry in the system's list order wins.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (std::optional<LinkInterface> found = qualifyingInterface(*entry))
            return found;
    }
    return std::nullopt;
}

std::optional<Device::HardwareAddress> systemHardwareAddress(const std::string& interface,
                                                             Device::HardwareAddressFailure* failure)
{
    // Only the exact alias triggers the scan; any other name, including the primary interface's
    // real name, is read by ioctl.
    if (interface != Device::kPrimaryInterface)
        return namedInterfaceAddress(interface, failure);
    if (std::optional<LinkInterface> primary = primaryInterface())
        return primary->address;
    return fail(Device::HardwareAddressFailure::UnknownInterface, failure);
}

}

Device Device::iPhone5()
{
    Device device;
    device.modelIdentifier_ = "iPhone5,2";
    device.systemVersion_ = "7.0";
    device.screenWidth_ = kScreenWidthPoints;
    device.screenHeight_ = kTallScreenHeightPoints;
    device.screenScale_ = kRetinaScale;
    device.buildVersion_ = ZOMARVIK_BUILD_VERSION;
    device.hardwareAddressInterface_ = kPrimaryInterface;
    return device;
}

Device Device::iPhone4()
{
    // Starts from iPhone5() so that width, scale, build version and interface are inherited; only
    // the fields below differ.
    Device device = iPhone5();
    device.modelIdentifier_ = "iPhone3,1";
    device.systemVersion_ = "6.1";
    device.screenHeight_ = kShortScreenHeightPoints;
    return device;
}

Device Device::iPad()
{
    Device device = iPhone5();
    device.modelIdentifier_ = "iPad3,4";
    device.screenWidth_ = kTabletScreenWidthPoints;
    device.screenHeight_ = kTabletScreenHeightPoints;
    return device;
}

std::string Device::model() const
{
    // Prefix match: "iPad3,4" gives "iPad". Any identifier without the iPad or iPod prefix,
    // including an empty one, gives "iPhone".
    if (modelIdentifier_.starts_with("iPad"))
        return "iPad";
    if (modelIdentifier_.starts_with("iPod"))
        return "iPod touch";
    return "iPhone";
}

std::optional<Device> Device::named(std::string_view name)
{
    if (name == "iphone5")
        return iPhone5();
    if (name == "iphone4")
        return iPhone4();
    return std::nullopt;
}

Device Device::current()
{
    CurrentDevice& current = currentDevice();
    std::lock_guard lock(current.mutex);
    // Without a set profile, the environment is read again on every call, so a changed setting
    // takes effect. Callers get a copy, made under the lock.
    return current.device ? *current.device : profileFromEnvironment();
}

void Device::setCurrent(Device device)
{
    CurrentDevice& current = currentDevice();
    std::lock_guard lock(current.mutex);
    current.device = std::move(device);
}

void Device::resetCurrent()
{
    CurrentDevice& current = currentDevice();
    std::lock_guard lock(current.mutex);
    current.device.reset();
}

void Device::setScreenSize(double width, double height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

std::string Device::identifierForVendor() const
{
    // A fixed identifier wins. Otherwise each call goes to the keychain, which makes the
    // identifier only the first time.
    return identifierForVendor_ ? *identifierForVendor_ : installationIdentifier(kVendorAccount);
}

std::string Device::advertisingIdentifier() const
{
    return advertisingIdentifier_ ? *advertisingIdentifier_ : installationIdentifier(kAdvertisingAccount);
}

std::optional<Device::HardwareAddress> Device::hardwareAddress(HardwareAddressFailure* failure) const
{
    // A fixed address returns at once and leaves `failure` untouched.
    if (fixedHardwareAddress_)
        return fixedHardwareAddress_;
    return systemHardwareAddress(hardwareAddressInterface_, failure);
}

std::optional<std::string> Device::primaryInterfaceName()
{
    if (std::optional<LinkInterface> primary = primaryInterface())
        return primary->name;
    return std::nullopt;
}

std::string Device::makeUuidText()
{
    std::array<std::uint8_t, 16> bytes {};
    // Four 32-bit words fill the 16 bytes, each stored low byte first.
    for (std::size_t index = 0; index < bytes.size(); index += 4) {
        std::uint32_t word = Random::next();
        for (std::size_t part = 0; part < 4; ++part)
            bytes[index + part] = static_cast<std::uint8_t>(word >> (8 * part));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // After both masks, hex digit 13 of the text is always 4, and digit 17 is always 8, 9, A or B.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    std::string text;
    char digits[3];
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits: 32 hex digits plus
        // 4 dashes makes 36 characters.
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        // The buffer holds two hex digits and the terminator.
        std::snprintf(digits, sizeof digits, "%02X", bytes[index]);
        text += digits;
    }
    return text;
}

}
