#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The phone the application believes it runs on: model, system version,
// screen, identifiers and network interface. A profile is a plain value;
// Device::current() is the one in use, chosen by the shell (--device) or by
// the setting ZOMARVIK_DEVICE=iphone4|iphone5 (default iphone5), and replaced
// by tests with setCurrent().
//
// The vendor and advertising identifiers are made once per installation and
// kept in the keychain (service "zomarvik.device"), so they stay the same
// across runs, as the phone's do; a profile may fix its own instead.
namespace kit {

class Device {
public:
    using HardwareAddress = std::array<std::uint8_t, 6>;

    // 320 × 568 points at scale 2, system "7.0", model "iPhone5,2".
    static Device iPhone5();
    // 320 × 480 points at scale 2, system "6.1", model "iPhone3,1".
    static Device iPhone4();
    // 768 × 1024 points at scale 2, system "7.0", model "iPad3,4"; for tests
    // of the tablet's layout rules (the shell offers the phones only).
    static Device iPad();
    // The profile named "iphone5" or "iphone4"; nothing for any other name.
    static std::optional<Device> named(std::string_view name);

    // The profile in use: the one last set, else the one ZOMARVIK_DEVICE
    // names. Safe from any thread.
    static Device current();
    static void setCurrent(Device device);
    // Forgets the profile set, so that current() follows the setting again.
    static void resetCurrent();

    // The hardware model identifier (the machine field of uname on the phone).
    const std::string& modelIdentifier() const { return modelIdentifier_; }
    void setModelIdentifier(std::string model) { modelIdentifier_ = std::move(model); }
    // The kind of device as the platform names it to people, from the model
    // identifier: "iPad", "iPod touch" or "iPhone".
    std::string model() const;

    const std::string& systemVersion() const { return systemVersion_; }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }

    // The screen in points, and the pixels per point.
    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }
    void setScreenSize(double width, double height);
    double screenScale() const { return screenScale_; }
    void setScreenScale(double scale) { screenScale_ = scale; }

    // The application's build version (ZOMARVIK_BUILD_VERSION by default).
    const std::string& buildVersion() const { return buildVersion_; }
    void setBuildVersion(std::string version) { buildVersion_ = std::move(version); }

    // 36-character upper-case UUID texts (see above).
    std::string identifierForVendor() const;
    void setIdentifierForVendor(std::string identifier) { identifierForVendor_ = std::move(identifier); }
    std::string advertisingIdentifier() const;
    void setAdvertisingIdentifier(std::string identifier) { advertisingIdentifier_ = std::move(identifier); }

    // The phone's name of its primary (Wi-Fi) interface, which the profiles
    // name. Read here it means this system's primary interface: the first
    // interface, in the system's order, that is up, is not a loopback and has
    // a hardware address (a non-zero link-layer address). Machines rarely
    // have an interface called "en0", and the one called so on the phone is
    // exactly that primary one.
    static constexpr const char* kPrimaryInterface = "en0";

    // The network interface whose hardware address the application reports
    // (kPrimaryInterface in the profiles); any other name is read as named.
    const std::string& hardwareAddressInterface() const { return hardwareAddressInterface_; }
    void setHardwareAddressInterface(std::string name) { hardwareAddressInterface_ = std::move(name); }

    enum class HardwareAddressFailure { UnknownInterface, Unreadable };

    // The profile's fixed hardware address when it has one, else the one the
    // system gives for hardwareAddressInterface(); nothing when it cannot be
    // read, and `failure` then says at which step (UnknownInterface also when
    // the system has no primary interface).
    std::optional<HardwareAddress> hardwareAddress(HardwareAddressFailure* failure = nullptr) const;
    void setHardwareAddress(std::optional<HardwareAddress> address) { fixedHardwareAddress_ = address; }

    // A fresh random (version 4) UUID in its 36-character upper-case text
    // form, from kit::Random.
    static std::string makeUuidText();

    // The name of this system's primary interface (see kPrimaryInterface);
    // nothing when no interface qualifies.
    static std::optional<std::string> primaryInterfaceName();

private:
    Device() = default;

    std::string modelIdentifier_;
    std::string systemVersion_;
    double screenWidth_ = 0;
    double screenHeight_ = 0;
    double screenScale_ = 0;
    std::string buildVersion_;
    std::optional<std::string> identifierForVendor_;
    std::optional<std::string> advertisingIdentifier_;
    std::string hardwareAddressInterface_;
    std::optional<HardwareAddress> fixedHardwareAddress_;
};

}
