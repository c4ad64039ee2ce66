#pragma once

// The rules a nickname meets, the same the client applies before it sends
// one, so that a client that skips them is refused alike. Weight: each UTF-16
// code unit below U+0100 weighs 1, every other unit 2 (a Chinese character
// 2, a character outside the basic plane 4); a nickname weighs kLightest to
// kHeaviest. In this order: too heavy, too light, digits only (blanks, an
// optional sign and digits, as an integer scanner reads the whole text), one
// of the 57 refused punctuation and currency characters.

#include "base/Refusal.h"

#include <optional>
#include <string_view>

namespace service {

class NicknameRule {
public:
    static constexpr int kLightest = 6;
    static constexpr int kHeaviest = 12;

    // Nothing when the nickname may be used.
    static std::optional<Refusal> check(std::string_view nickname);
    static int weight(std::string_view nickname);
};

}
