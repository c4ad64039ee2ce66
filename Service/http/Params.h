#pragma once

// The request dictionary a client sent, read the way a lenient server reads
// it: an integer key may arrive as a JSON number or as a text of digits, a
// text key may arrive as a number. A request without a dictionary
// ("PARAM=(null)") gives an empty set of parameters in which every key is
// missing. Reading never throws.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace service {

class Params {
public:
    Params() = default;
    // `dictionary` is a JSON object, or null for a request without one.
    explicit Params(nlohmann::json dictionary);

    bool hasDictionary() const { return m_dictionary.is_object(); }
    bool contains(const std::string& key) const;

    // A text value as sent, a number as its decimal text; nothing for a
    // missing key, null, a list or a dictionary.
    std::optional<std::string> text(const std::string& key) const;
    // Like text(), but an absent value reads as "".
    std::string textOrEmpty(const std::string& key) const;

    // A JSON integer, a whole floating-point number, or a text that is an
    // optionally signed run of decimal digits (blanks around it allowed).
    std::optional<std::int64_t> integer(const std::string& key) const;

    const nlohmann::json& dictionary() const { return m_dictionary; }

private:
    const nlohmann::json* find(const std::string& key) const;

    nlohmann::json m_dictionary;
};

}
