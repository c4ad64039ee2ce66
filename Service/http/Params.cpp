/*
 * Reads request parameters leniently from a JSON dictionary: the constructor keeps only an object,
 * find() looks a key up in it, and text() and integer() convert the value found, giving nothing
 * when it cannot be converted.
 */
#include "http/Params.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace service {

namespace {

// Blanks and tabs around the digits are dropped and one leading plus is skipped, because
// from_chars accepts only a minus sign; " +42 " gives 42, while a blank text or one beyond the
// int64 range gives nothing.
std::optional<std::int64_t> integerFromText(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t");
    auto end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+')
        ++first;
    std::int64_t value = 0;
    auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> integerFromDouble(double value)
{
    // Kept below the int64 maximum of about 9.22e18 so that the cast stays in range; 3.0 gives 3
    // and 3.5 gives nothing.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

}

// Anything but an object is stored as null, so hasDictionary() is false and every key reads as
// missing.
Params::Params(nlohmann::json dictionary)
    : m_dictionary(dictionary.is_object() ? std::move(dictionary) : nlohmann::json())
{
}

const nlohmann::json* Params::find(const std::string& key) const
{
    if (!m_dictionary.is_object())
        return nullptr;
    auto found = m_dictionary.find(key);
    return found == m_dictionary.end() ? nullptr : &*found;
}

bool Params::contains(const std::string& key) const
{
    return find(key) != nullptr;
}

std::optional<std::string> Params::text(const std::string& key) const
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    // Numbers come back as their JSON text, so 7 gives "7"; booleans fall through to nothing.
    if (value->is_number_integer() || value->is_number_unsigned() || value->is_number_float())
        return value->dump();
    return std::nullopt;
}

std::string Params::textOrEmpty(const std::string& key) const
{
    return text(key).value_or(std::string());
}

std::optional<std::int64_t> Params::integer(const std::string& key) const
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        // An unsigned value above the int64 maximum gives nothing rather than wrapping to a
        // negative number.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_float())
        return integerFromDouble(value->get<double>());
    if (value->is_string())
        return integerFromText(value->get<std::string>());
    return std::nullopt;
}

}
