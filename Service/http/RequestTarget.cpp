/*
 * Splits a request target at its first "?" into a path, kept exactly as written and never decoded,
 * and a query of "&"-separated name=value pairs. Each name and value is decoded by decoded() and
 * stored in an ordered map, which parameter() searches by exact decoded name.
 */
#include "http/RequestTarget.h"

#include <charconv>

namespace service {

namespace {

constexpr std::size_t kEscapeLength = 3;
constexpr int kHexBase = 16;

std::string decoded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            result.push_back(' ');
            continue;
        }
        unsigned value = 0;
        // An escape needs "%" plus two more characters; a "%" too near the end, as in "a%4", is
        // copied as written along with what follows.
        if (c == '%' && i + kEscapeLength <= text.size()) {
            const char* digits = text.data() + i + 1;
            // Parsing stops after two characters, so "%414" gives "A" and then a literal "4"; a
            // non-hex pair such as "%zz" fails here and is kept.
            auto [end, error] = std::from_chars(digits, digits + 2, value, kHexBase);
            if (error == std::errc() && end == digits + 2) {
                result.push_back(static_cast<char>(value));
                i += kEscapeLength - 1;
                continue;
            }
        }
        result.push_back(c);
    }
    return result;
}

}

RequestTarget::RequestTarget(std::string_view target)
{
    auto queryStart = target.find('?');
    m_path = std::string(target.substr(0, queryStart));
    if (queryStart == std::string_view::npos)
        return;
    auto query = target.substr(queryStart + 1);
    while (!query.empty()) {
        auto pairEnd = query.find('&');
        auto pair = query.substr(0, pairEnd);
        query = pairEnd == std::string_view::npos ? std::string_view() : query.substr(pairEnd + 1);
        // Empty pairs, as in "a=1&&b=2" or a trailing "&", are skipped.
        if (pair.empty())
            continue;
        auto equals = pair.find('=');
        auto value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        // Without "=", substr(0, npos) takes the whole pair as the name and the value is empty;
        // emplace leaves an existing name untouched.
        m_parameters.emplace(decoded(pair.substr(0, equals)), decoded(value));
    }
}

std::optional<std::string> RequestTarget::parameter(const std::string& name) const
{
    auto found = m_parameters.find(name);
    if (found == m_parameters.end())
        return std::nullopt;
    return found->second;
}

}
