/*
 * Returns the identifier kept in the keychain, and draws and stores a new one of kHexDigits digits
 * when none is stored or the stored one is empty.
 */
#include "Base/SharedDeviceIdentifier.h"

#include "Foundation/Keychain.h"
#include "Foundation/Random.h"

#include <cstdint>
#include <mutex>

namespace {

constexpr const char* kHexDigitCharacters = "0123456789abcdef";
constexpr int kBitsPerHexDigit = 4;
constexpr std::uint32_t kHexDigitMask = 0xf;
constexpr std::size_t kHexDigitsPerDraw = 8;

// Builds the identifier four bits at a time, lowest bits first, taking up to eight digits from
// each 32-bit draw: 40 digits take five draws, and a draw of 0x1234abcd gives "dcba4321".
std::string drawIdentifier()
{
    std::string identifier;
    while (identifier.size() < SharedDeviceIdentifier::kHexDigits) {
        std::uint32_t bits = kit::Random::next();
        for (std::size_t i = 0; i < kHexDigitsPerDraw && identifier.size() < SharedDeviceIdentifier::kHexDigits; ++i) {
            identifier += kHexDigitCharacters[bits & kHexDigitMask];
            bits >>= kBitsPerHexDigit;
        }
    }
    return identifier;
}

}

std::string SharedDeviceIdentifier::value()
{
    // Two threads asking at once must not each draw and store their own.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto& keychain = kit::Keychain::shared();
    // An empty stored value counts as missing and is replaced by a fresh draw.
    if (auto stored = keychain.password(kKeychainService, kKeychainAccount); stored && !stored->empty())
        return *stored;
    std::string identifier = drawIdentifier();
    keychain.setPassword(identifier, kKeychainService, kKeychainAccount);
    return identifier;
}
