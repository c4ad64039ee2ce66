/*
 * Judges a nickname by weight and characters and maps each outcome to toast text. checkName calls
 * weight, isPureInt and isincludeSpecialChar in turn and returns the first failure. toastFor,
 * claimToast and refusalToast only choose texts; they hold no state.
 */
#include "MyAccount/NicknameRules.h"

#include "Foundation/Text.h"

#include <algorithm>
#include <array>

namespace {

// The test is on UTF-16 code units, so a character outside the basic plane is two units of weight
// 2 each.
constexpr char16_t kFirstDoubleWeightUnit = 0x0100;

constexpr std::array<char32_t, 57> kRefusedCharacters = {
    // Basic Latin.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'.', U'/', U';', U'<', U'=',
    U'>', U'?', U'@', U'[', U']', U'^', U'_', U'`', U'{', U'}', U'|', U'~',
    // Latin-1.
    U'\u00A4', U'\u00A7', U'\u00A8', U'\u00B7',
    // General punctuation and currency.
    U'\u2014', U'\u2018', U'\u20AC',
    // Chinese punctuation.
    U'\u3001', U'\u3002', U'\u300A', U'\u300B', U'\u300C', U'\u300D', U'\u300E', U'\u300F', U'\u3010', U'\u3011',
    // Full-width forms.
    U'\uFF08', U'\uFF09', U'\uFF0C', U'\uFF1B', U'\uFF1F', U'\uFFE0', U'\uFFE1', U'\uFFE2', U'\uFFE3', U'\uFFE5'};

}

int NicknameRules::weight(std::string_view nickname)
{
    int total = 0;
    // For example, "ab中" converts to three units weighing 1 + 1 + 2 = 4, though its UTF-8 form is
    // five bytes. An empty name weighs 0.
    for (const char16_t unit : kit::Text::toUtf16(nickname))
        total += unit < kFirstDoubleWeightUnit ? 1 : 2;
    return total;
}

bool NicknameRules::isPureInt(std::string_view nickname)
{
    return kit::Text::isWholeInteger(nickname);
}

bool NicknameRules::isincludeSpecialChar(std::string_view nickname)
{
    const auto characters = kit::Text::codePoints(nickname);
    // Whole code points are compared, each against the table by linear search. An empty name has
    // none and passes.
    return std::any_of(characters.begin(), characters.end(), [](char32_t character) {
        return std::find(kRefusedCharacters.begin(), kRefusedCharacters.end(), character) != kRefusedCharacters.end();
    });
}

NicknameRules::Verdict NicknameRules::checkName(std::string_view nickname)
{
    // Weight is tested first, so "12345678901234" (weight 14) is TooLong rather than DigitsOnly,
    // while "123456" (weight 6) reaches the digit test. An empty name ends as TooShort.
    const int heaviness = weight(nickname);
    if (heaviness > kHeaviest)
        return Verdict::TooLong;
    if (heaviness < kLightest)
        return Verdict::TooShort;
    if (isPureInt(nickname))
        return Verdict::DigitsOnly;
    if (isincludeSpecialChar(nickname))
        return Verdict::BadCharacter;
    return Verdict::Ready;
}

std::optional<std::string> NicknameRules::toastFor(Verdict verdict)
{
    // The switch has no default: Ready breaks out to the empty result below.
    switch (verdict) {
    case Verdict::TooLong:
        return kTooLong;
    case Verdict::TooShort:
        return kTooShort;
    case Verdict::DigitsOnly:
        return kDigitsOnly;
    case Verdict::BadCharacter:
        return kBadCharacter;
    case Verdict::Ready:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> NicknameRules::claimToast(Avatar avatar, std::string_view field)
{
    // Any text in the field, even a single blank, skips the claim toast and lets the rules decide.
    if (!field.empty())
        return std::nullopt;
    return avatar == Avatar::Set ? kEnterNickname : kCompleteProfile;
}

std::optional<std::string> NicknameRules::refusalToast(int code, int state)
{
    // The avatar test runs before the switch, and either value alone triggers it. Code
    // kAlreadyUsedCode with state 3 still yields kAvatarFirst.
    if (code == kAvatarFirstCode || state == kAvatarFirstState)
        return kAvatarFirst;
    switch (code) {
    case kTooLongCode:
        return kTooLong;
    case kDigitsOnlyCode:
        return kDigitsOnly;
    case kTooShortCode:
        return kTooShort;
    case kBadCharacterCode:
        return kBadCharacter;
    case kAlreadyUsedCode:
        return kAlreadyUsed;
    default:
        return std::nullopt;
    }
}
