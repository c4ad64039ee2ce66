#pragma once

#include <optional>
#include <string>
#include <string_view>

// The scheme of a URL text, the part before the first colon that says which
// application opens it ("https", "weixin", "wb1234567890"). Unlike kit::URL,
// which takes apart only URLs with a host, this accepts any text that starts
// with a well-formed scheme, so "tel:10086" and "myapp://" both have one.
// Schemes compare without regard to case; of() gives them in lower case.
namespace kit {

class URLScheme {
public:
    // The scheme in lower case, or nothing when the text does not begin with
    // a letter followed by letters, digits, "+", "-" or "." and a colon.
    static std::optional<std::string> of(std::string_view url);

    // True for the schemes a web browser opens.
    static bool isWeb(std::string_view scheme);

    static std::string lowercased(std::string_view scheme);
};

}
