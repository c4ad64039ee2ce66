/*
 * Builds the device-login request: two MD5 signatures over joined texts, a dictionary of device
 * fields under the service's own key spellings, and a time-based token. Callers pick the signature
 * that fits, new device or token, and pass it with the token into dictionary().
 */
#include "Application/LoginRequest.h"

#include "Foundation/DateTime.h"
#include "Foundation/Random.h"
#include "LB_Utilities/md5Code.h"

#include <algorithm>

namespace {

// The vendor identifier's printed description ends in "> " and its text.
constexpr const char* kVendorDescriptionTail = " ";

}

std::string LoginRequest::signatureForNewDevice(const std::string& advertisingIdentifier, const std::string& model,
                                                const std::string& signKey)
{
    // Hyphens are removed after joining, so any in model or signKey go too: "AB-CD" + "X" + "k-1"
    // hashes "ABCDXk1".
    std::string text = advertisingIdentifier + model + signKey;
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return md5Code::md5Code(text);
}

std::string LoginRequest::signatureForToken(const std::string& token, const std::string& model,
                                            const std::string& signKey)
{
    std::string text = token + model + signKey;
    // Each '+' in the joined text becomes a space before hashing.
    std::replace(text.begin(), text.end(), '+', ' ');
    return md5Code::md5Code(text);
}

kit::Value LoginRequest::dictionary(const Device& device, const std::string& channel, const std::string& sign,
                                    const std::string& token)
{
    kit::Value request = kit::Value::dictionary();
    request.set("Mac", device.hardwareAddress);
    request.set("Version", device.buildVersion);
    request.set("mobel", device.model);
    request.set("chanal", channel);
    request.set("vindor", device.vendorIdentifier);
    request.set("sys_ver", device.systemVersion);
    // This field prefixes the vendor identifier with kVendorDescriptionTail; "vindor" carries it
    // without the prefix.
    request.set("uuid", kVendorDescriptionTail + device.vendorIdentifier);
    request.set("idfa", device.advertisingIdentifier);
    request.set("ouuid", device.sharedIdentifier);
    request.set("sign", sign);
    request.set("token", token);
    return request;
}

std::string LoginRequest::makeToken(kit::Clock::TimePoint now)
{
    // The local offset is added first, so the GMT text printed is the device's local wall time.
    const kit::Clock::TimePoint localClock = now + static_cast<double>(kit::DateTime::localOffsetSeconds(now));
    // A random number in [0, kTokenRandomRange) is appended as decimal digits.
    return kit::DateTime::gmtText(localClock) + std::to_string(kit::Random::next() % kTokenRandomRange);
}
