/*
 * Decodes one UTF-8 sequence at a time, returning its length and code point. Any malformed,
 * truncated, overlong, surrogate or out-of-range sequence yields length 1 and U+FFFD, so a caller
 * steps over a single bad byte and can resynchronise on the next one. offset must be inside the
 * text.
 */
#include "Graphics/Utf8.h"

namespace kit::utf8 {

namespace {

struct Sequence {
    std::size_t length;
    char32_t codePoint;
};

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

Sequence read(std::string_view text, std::size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return {1, kReplacementCharacter};
    }
    if (offset + length > text.size()) {
        return {1, kReplacementCharacter};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (!isContinuation(byte)) {
            return {1, kReplacementCharacter};
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The minimum rejects overlong forms, for example C0 80, which decodes to 0, below 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return {1, kReplacementCharacter};
    }
    return {length, codePoint};
}

}

std::size_t sequenceLength(std::string_view text, std::size_t offset)
{
    return read(text, offset).length;
}

char32_t decode(std::string_view text, std::size_t offset)
{
    return read(text, offset).codePoint;
}

}
