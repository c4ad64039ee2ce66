#pragma once

// The few cryptographic helpers the service needs, over OpenSSL: the MD5
// digest the client signs with, SHA-256 for the names of uploads, random identifiers for sessions, uniform
// random numbers for the games' draws, and a comparison of signatures that
// takes the same time whatever the texts hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

class Crypto {
public:
    // MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view bytes);
    // SHA-256 of the bytes as 64 lower-case hexadecimal digits.
    static std::string sha256Hex(std::string_view bytes);

    // `byteCount` bytes from OpenSSL's generator as lower-case hexadecimal.
    static std::string randomHex(std::size_t byteCount);

    // A uniform whole number in [0, bound) from OpenSSL's generator; the
    // games draw their outcomes with it. `bound` must be at least 1.
    static std::uint64_t randomBelow(std::uint64_t bound);

    static bool equalInConstantTime(std::string_view a, std::string_view b);
};

}
