#pragma once

#include <cstddef>
#include <string_view>

// Walking UTF-8 text one code point at a time. Bytes that do not form a valid
// sequence count as one character each (read as U+FFFD), so any input can be
// walked to its end.
namespace kit::utf8 {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The number of bytes of the character that starts at `offset` (at least 1).
std::size_t sequenceLength(std::string_view text, std::size_t offset);

// The code point that starts at `offset`.
char32_t decode(std::string_view text, std::size_t offset);

}
