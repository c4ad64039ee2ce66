/*
 * Computes the two login signatures and a fresh login token from the device's facts, with the MD5
 * helper, the platform's date and time functions and its random generator.
 */
#include "Base/LoginRequest.h"

#include "Foundation/DateTime.h"
#include "Foundation/Random.h"
#include "LB_Utilities/md5Code.h"

#include <algorithm>

std::string LoginRequest::signatureForNewDevice(const std::string& advertisingIdentifier, const std::string& model,
                                                const std::string& signKey)
{
    std::string text = advertisingIdentifier + model + signKey;
    // Example: identifier "AB-12", model "M" and key "K" are hashed as "AB12MK".
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return md5Code::md5Code(text);
}

std::string LoginRequest::signatureForToken(const std::string& token, const std::string& model,
                                            const std::string& signKey)
{
    std::string text = token + model + signKey;
    // Example: token "x+y" with model "M" and key "K" is hashed as "x yMK".
    std::replace(text.begin(), text.end(), '+', ' ');
    return md5Code::md5Code(text);
}

std::string LoginRequest::makeToken(kit::Clock::TimePoint now)
{
    // Example: at 00:30 GMT in a zone eight hours ahead, localClock is 08:30, which gmtText then
    // writes with "+0000".
    const kit::Clock::TimePoint localClock = now + static_cast<double>(kit::DateTime::localOffsetSeconds(now));
    // The random part is not zero-padded, so a draw of 42 adds just "42" and the token length
    // varies.
    return kit::DateTime::gmtText(localClock) + std::to_string(kit::Random::next() % kTokenRandomRange);
}
