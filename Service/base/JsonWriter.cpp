#include "base/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace service {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr unsigned char kFirstPlainByte = 0x20;
constexpr unsigned char kFirstNonAsciiByte = 0x80;
// Room for any number the writer writes: an integer, or a double in the
// shortest form that reads back the same.
constexpr std::size_t kNumberBytes = 64;

struct Utf8Sequence {
    // How many bytes it takes; for an invalid one, the bytes to give up on
    // (its lead byte alone, or the lead and continuation bytes before the one
    // that broke it, which is read again on its own).
    std::size_t length = 1;
    bool valid = false;
};

bool isContinuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// The well-formed sequences of UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), decided byte by byte as a decoding automaton
// decides them: the sequence breaks at the first byte that cannot follow.
Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at)
{
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    for (std::size_t offset = 1; offset < length; ++offset) {
        if (at + offset >= text.size())
            return { offset, false };
        auto byte = static_cast<unsigned char>(text[at + offset]);
        bool fits = offset == 1 ? byte >= lowest && byte <= highest : isContinuation(byte);
        if (!fits)
            return { offset, false };
    }
    return { length, true };
}

// The escape of an ASCII byte, or empty for one written as it is.
std::string_view shortEscapeOf(unsigned char byte)
{
    switch (byte) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        return {};
    }
}

bool needsEscape(unsigned char byte)
{
    return byte < kFirstPlainByte || byte == '"' || byte == '\\';
}

}

JsonWriter::JsonWriter(std::string& text)
    : m_text(text)
{
}

void JsonWriter::separate()
{
    if (m_afterSibling)
        m_text += ',';
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    m_text += '{';
    m_afterSibling = false;
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    m_text += '}';
    m_afterSibling = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    m_text += '[';
    m_afterSibling = false;
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_text += ']';
    m_afterSibling = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    separate();
    m_text += '"';
    appendEscaped(name);
    m_text += "\":";
    m_afterSibling = false;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text)
{
    separate();
    m_text += '"';
    appendEscaped(text);
    m_text += '"';
    m_afterSibling = true;
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t number)
{
    separate();
    std::array<char, kNumberBytes> digits {};
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    m_text.append(digits.data(), end);
    m_afterSibling = true;
    return *this;
}

JsonWriter& JsonWriter::number(double number)
{
    if (!std::isfinite(number))
        return null();
    separate();
    std::array<char, kNumberBytes> digits {};
    // The very routine a document's dump formats its doubles with, so both
    // give the same shortest form ("1.0", "1e+20", "0.1").
    auto* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), number);
    m_text.append(digits.data(), end);
    m_afterSibling = true;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value)
{
    separate();
    m_text += value ? "true" : "false";
    m_afterSibling = true;
    return *this;
}

JsonWriter& JsonWriter::null()
{
    separate();
    m_text += "null";
    m_afterSibling = true;
    return *this;
}

void JsonWriter::appendEscaped(std::string_view text)
{
    // Runs of bytes that are written as they are go in one append.
    std::size_t runStart = 0;
    std::size_t at = 0;
    auto flushRun = [&] { m_text.append(text.data() + runStart, at - runStart); };
    while (at < text.size()) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= kFirstNonAsciiByte) {
            auto sequence = utf8SequenceAt(text, at);
            if (sequence.valid) {
                at += sequence.length;
                continue;
            }
            flushRun();
            m_text += kReplacementCharacter;
            at += sequence.length;
            runStart = at;
            continue;
        }
        if (!needsEscape(byte)) {
            ++at;
            continue;
        }
        flushRun();
        if (auto escape = shortEscapeOf(byte); !escape.empty()) {
            m_text += escape;
        } else {
            m_text += "\\u00";
            m_text += kHexDigits[byte >> 4];
            m_text += kHexDigits[byte & 0x0F];
        }
        ++at;
        runStart = at;
    }
    flushRun();
}

}
