/*
 * Builds a token of kHexDigits hexadecimal digits, eight from each random value.
 */
#include "Wire/RequestToken.h"

#include "Foundation/Random.h"

#include <cstdint>
#include <cstdio>

std::string RequestToken::make()
{
    constexpr int kDigitsPerValue = 8;
    std::string token;
    token.reserve(kHexDigits);
    for (int written = 0; written < kHexDigits; written += kDigitsPerValue) {
        // Nine bytes hold eight zero-padded digits and the terminator; 32 digits take four random
        // values.
        char digits[kDigitsPerValue + 1];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(kit::Random::next()));
        token += digits;
    }
    return token;
}
