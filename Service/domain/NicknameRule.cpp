/*
 * Decides whether a nickname is allowed by decoding its UTF-8 into code points by hand and running
 * the checks in a fixed order: weight, then a digits-only scan of the raw bytes, then a search for
 * refused characters. The weight adds 1 for each code point below U+0100, 2 for each other code
 * point in the basic plane and 4 for one outside it. For example, "小明abc" weighs 2 + 2 + 1 + 1 + 1
 * = 7, inside the 6 to 12 range.
 */
#include "domain/NicknameRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace service {

namespace {

constexpr char32_t kFirstDoubleWeight = 0x0100;
constexpr char32_t kFirstOutsideBasicPlane = 0x10000;
constexpr int kSurrogatePairWeight = 4;

constexpr std::array<char32_t, 57> kRefused = {
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'.', U'/', U';', U'<', U'=',
    U'>', U'?', U'@', U'[', U']', U'^', U'_', U'`', U'{', U'}', U'|', U'~',
    U'\u00A4', U'\u00A7', U'\u00A8', U'\u00B7',
    U'\u2014', U'\u2018', U'\u20AC',
    U'\u3001', U'\u3002', U'\u300A', U'\u300B', U'\u300C', U'\u300D', U'\u300E', U'\u300F', U'\u3010', U'\u3011',
    U'\uFF08', U'\uFF09', U'\uFF0C', U'\uFF1B', U'\uFF1F', U'\uFFE0', U'\uFFE1', U'\uFFE2', U'\uFFE3', U'\uFFE5' };

// The code points of UTF-8 text; a broken sequence reads as one character
// of double weight, so it can neither pass as light nor be skipped.
std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> points;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the sequence length: 0x41 gives 1 and 0xE5 gives 3. A continuation
        // byte (0x80 to 0xBF) in lead position gives 0.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A stray lead byte or a sequence cut off by the end of the text becomes U+FFFD, which
        // weighs 2, and only one byte is consumed, so each byte of a broken sequence is counted on
        // its own.
        if (length == 0 || at + length > text.size()) {
            points.push_back(0xFFFD);
            ++at;
            continue;
        }
        // Keeps only the payload bits of the lead byte. For a 3-byte sequence the mask is 0xFF >>
        // 4 = 0x0F, and each continuation byte then adds its low 6 bits.
        char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t next = 1; next < length; ++next)
            point = (point << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
        points.push_back(point);
        at += length;
    }
    return points;
}

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Accepts what an integer scanner would read as the whole text: " -123 " passes, while "+", "" and
// "12a" fail because no digit follows the sign or a non-blank character is left over.
bool isDigitsOnly(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t digitsStart = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == digitsStart)
        return false;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at == text.size();
}

}

int NicknameRule::weight(std::string_view nickname)
{
    int total = 0;
    for (char32_t point : codePoints(nickname)) {
        if (point < kFirstDoubleWeight)
            total += 1;
        else if (point < kFirstOutsideBasicPlane)
            total += 2;
        else
            total += kSurrogatePairWeight;
    }
    return total;
}

std::optional<Refusal> NicknameRule::check(std::string_view nickname)
{
    const int heaviness = weight(nickname);
    // Weight refusals come first, so "123456789012345" is refused as too long rather than as
    // digits only.
    if (heaviness > kHeaviest)
        return Refusal::NicknameTooLong;
    if (heaviness < kLightest)
        return Refusal::NicknameTooShort;
    // "123456" weighs 6 and passes the weight checks, but it is refused here.
    if (isDigitsOnly(nickname))
        return Refusal::NicknameDigitsOnly;
    // The text is decoded a second time here. U+FFFD is not in kRefused, so broken bytes are never
    // refused by this test.
    const auto points = codePoints(nickname);
    const bool refused = std::any_of(points.begin(), points.end(), [](char32_t point) {
        return std::find(kRefused.begin(), kRefused.end(), point) != kRefused.end();
    });
    if (refused)
        return Refusal::NicknameBadCharacter;
    return std::nullopt;
}

}
