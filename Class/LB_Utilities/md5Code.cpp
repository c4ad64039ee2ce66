/*
 * Hashes the text with OpenSSL's EVP MD5 and renders the digest as lower-case hex pairs.
 */
#include "LB_Utilities/md5Code.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

namespace md5Code {

std::string md5Code(std::string_view text)
{
    // With no zero byte, find gives npos and substr keeps the whole text.
    const std::string_view bytes = text.substr(0, text.find('\0'));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest unavailable");

    std::string hex;
    hex.reserve(2 * digestLength);
    for (unsigned int i = 0; i < digestLength; ++i) {
        char pair[3];
        // Each byte gives two digits plus the terminator, which exactly fits the 3-byte buffer.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}
