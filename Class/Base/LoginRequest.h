#pragma once

#include "Foundation/Clock.h"
#include "Foundation/Value.h"

#include <string>

// What the device login is made of (LoginUI builds the request): the facts
// the device tells about itself, the signature and the login token the device
// keeps. The service checks the signature in one of two ways, so the device
// signs:
//
//   - on its first login (no token yet): MD5 of advertising identifier,
//     model and signing constant, every "-" removed;
//   - later: MD5 of its stored token, model and signing constant, every "+"
//     turned into a blank. The token itself is sent unchanged.
//
// A token is the local clock time written as the platform writes a date in
// GMT ("2014-03-05 08:09:10 +0000", the zone's offset already added in)
// followed at once by a random number below 10,000,000 from the
// cryptographic generator (kit::Random).
class LoginRequest {
public:
    static constexpr std::uint32_t kTokenRandomRange = 10'000'000;

    // What the device says about itself.
    struct Device {
        std::string hardwareAddress;
        std::string buildVersion;
        std::string model;
        std::string vendorIdentifier;
        std::string systemVersion;
        std::string advertisingIdentifier;
        std::string sharedIdentifier;
    };

    static std::string signatureForNewDevice(const std::string& advertisingIdentifier, const std::string& model,
                                             const std::string& signKey);
    static std::string signatureForToken(const std::string& token, const std::string& model,
                                         const std::string& signKey);

    // A fresh token for the moment `now`.
    static std::string makeToken(kit::Clock::TimePoint now);
};
