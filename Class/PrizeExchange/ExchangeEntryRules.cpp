/*
 * Checks typed entries as text only. Digit fields are checked by length and by character. E-mail
 * addresses are split at the first "@" and each side at its dots. The delivery-address form's four
 * flags become at most one message. No number is ever parsed, so length is the only bound.
 */
#include "PrizeExchange/ExchangeEntryRules.h"

#include "Foundation/Text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kAccountSeparator = '@';
constexpr char kLabelSeparator = '.';
constexpr std::size_t kLeastDomainLabels = 2;

bool isLabelCharacter(char32_t character)
{
    return character == U'_' || character == U'-' || kit::Text::isAlphanumeric(character);
}

// Keeps empty pieces: "a..b" gives "a", "", "b"; a trailing dot gives an empty last piece; ""
// gives one empty piece. This lets callers reject doubled or edge dots.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Labels joined by single dots, each made of label characters only.
std::optional<std::size_t> dottedLabels(const std::string& part)
{
    const auto labels = split(part, kLabelSeparator);
    for (const auto& label : labels) {
        const auto characters = kit::Text::codePoints(label);
        // An empty label fails here, so a leading, trailing or doubled dot, or an empty name or
        // domain, makes the whole part invalid.
        if (characters.empty() || !std::all_of(characters.begin(), characters.end(), isLabelCharacter)) {
            return std::nullopt;
        }
    }
    return labels.size();
}

}

bool ExchangeEntryRules::isDigits(const std::string& text, std::size_t minLength, std::size_t maxLength)
{
    // Length is counted in bytes; since only ASCII digits pass, bytes and digits agree.
    return text.size() >= minLength && text.size() <= maxLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ExchangeEntryRules::isMobileNumber(const std::string& text)
{
    return isDigits(text, kMobileNumberLength, kMobileNumberLength);
}

bool ExchangeEntryRules::isQQNumber(const std::string& text)
{
    return isDigits(text, kQQNumberMinLength, kQQNumberMaxLength);
}

bool ExchangeEntryRules::isEmailAddress(const std::string& text)
{
    // Only the first "@" splits; everything after it, a second "@" included, must pass the
    // domain's label check.
    const auto at = text.find(kAccountSeparator);
    if (at == std::string::npos) {
        return false;
    }
    const auto name = dottedLabels(text.substr(0, at));
    const auto domain = dottedLabels(text.substr(at + 1));
    return name && domain && *domain >= kLeastDomainLabels;
}

bool ExchangeEntryRules::isAlipayAccount(const std::string& text)
{
    return isEmailAddress(text) || isMobileNumber(text);
}

std::optional<std::string> ExchangeEntryRules::deliveryAddressProblem(const AddressEntries& entries)
{
    const int empties = (entries.nameEmpty ? 1 : 0) + (entries.areaEmpty ? 1 : 0) + (entries.streetEmpty ? 1 : 0);
    if (empties == 0) {
        return entries.mobileGood ? std::nullopt : std::optional<std::string>("请输入正确的手机号");
    }
    // Exactly one empty field with a good number names that field: only the area empty gives
    // "请选择收货地区". One empty field with a bad number, or two or more empty, falls through to the
    // general message.
    if (empties == 1 && entries.mobileGood) {
        if (entries.nameEmpty) {
            return "请输入收货人姓名";
        }
        return entries.areaEmpty ? "请选择收货地区" : "请输入收货详细地址";
    }
    return "请填写完整收货信息";
}
