/*
 * Finds and normalizes URL schemes: of() takes the text before the first colon, requires a leading
 * letter and only scheme characters, and returns it in lower case. isWeb() lower-cases its
 * argument and compares it with http and https.
 */
#include "Foundation/URLScheme.h"

#include <cctype>

namespace kit {

namespace {

bool isSchemeCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

}

std::optional<std::string> URLScheme::of(std::string_view url)
{
    const auto colon = url.find(':');
    // No colon, or a colon first as in ":foo", means there is no scheme.
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    const std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())))
        return std::nullopt;
    for (unsigned char c : scheme) {
        if (!isSchemeCharacter(c))
            return std::nullopt;
    }
    return lowercased(scheme);
}

bool URLScheme::isWeb(std::string_view scheme)
{
    const std::string lower = lowercased(scheme);
    return lower == "http" || lower == "https";
}

std::string URLScheme::lowercased(std::string_view scheme)
{
    std::string lower(scheme);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}
