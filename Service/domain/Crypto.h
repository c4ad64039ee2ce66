#pragma once

// The few cryptographic helpers the service needs, over OpenSSL: the MD5
// digest the client signs with, random identifiers for sessions, and a
// comparison of signatures that takes the same time whatever the texts hold.

#include <cstddef>
#include <string>
#include <string_view>

namespace service {

class Crypto {
public:
    // MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view bytes);

    // `byteCount` bytes from OpenSSL's generator as lower-case hexadecimal.
    static std::string randomHex(std::size_t byteCount);

    static bool equalInConstantTime(std::string_view a, std::string_view b);
};

}
