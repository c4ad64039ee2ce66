#pragma once

#include <cstddef>
#include <string>

// The device identifier that applications of one maker share, so that the
// service recognises the device whichever of them logs in and also after
// this application was deleted and installed again: 40 lower-case
// hexadecimal digits, drawn from kit::Random on first use and kept in the
// keychain (service kKeychainService, account kKeychainAccount), which
// outlives the application's own settings. Safe from any thread.
class SharedDeviceIdentifier {
public:
    static constexpr const char* kKeychainService = "zomarvik.shared";
    static constexpr const char* kKeychainAccount = "deviceIdentifier";
    static constexpr std::size_t kHexDigits = 40;

    static std::string value();
};
