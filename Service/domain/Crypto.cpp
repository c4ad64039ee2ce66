/*
 * Thin wrappers over OpenSSL. digestHex runs an EVP digest and toHex renders any bytes as
 * lower-case hex. randomHex and randomBelow draw from RAND_bytes and throw when the generator
 * fails. equalInConstantTime compares through CRYPTO_memcmp.
 */
#include "domain/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace service {

namespace {

std::string toHex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high four bits come first, so byte 0xa5 becomes "a5".
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return text;
}

std::string digestHex(const EVP_MD* algorithm, std::string_view bytes)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    // If any step fails, the function throws; the unique_ptr frees the context on every path.
    if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1
        || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1
        || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
        throw std::runtime_error("digest failed");
    // length is the digest's own size: 16 bytes for MD5 and 32 for SHA-256, giving 32 and 64 hex
    // digits.
    return toHex(digest.data(), length);
}

}

std::string Crypto::md5Hex(std::string_view bytes)
{
    return digestHex(EVP_md5(), bytes);
}

std::string Crypto::sha256Hex(std::string_view bytes)
{
    return digestHex(EVP_sha256(), bytes);
}

std::string Crypto::randomHex(std::size_t byteCount)
{
    std::vector<unsigned char> bytes(byteCount);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("random generator failed");
    return toHex(bytes.data(), bytes.size());
}

std::uint64_t Crypto::randomBelow(std::uint64_t bound)
{
    if (bound == 0)
        throw std::invalid_argument("random bound must be at least 1");
    // Values from the top partial range are drawn again, so that every
    // result is equally likely.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t value = 0;
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
            throw std::runtime_error("random generator failed");
    } while (value >= limit);
    // The loop repeats until a value below limit is drawn.
    return value % bound;
}

bool Crypto::equalInConstantTime(std::string_view a, std::string_view b)
{
    // Only the contents are compared in constant time; texts of different lengths return false at
    // once.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}
