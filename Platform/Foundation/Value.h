#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A property-list value in the platform's style: text, integer, double, bool,
// data, dictionary, list or null, over nlohmann::json (data is kept as JSON
// binary). A default-constructed Value is "nothing" (a missing key, a nil
// object), which stays distinguishable from JSON null. Values behave like the
// platform's immutable containers: a copy, and a member or element read from
// a dictionary or list, shares the tree it was read from instead of copying
// it, and a change (set, remove, append) first takes a tree of its own when
// another value still shares it. Shared trees are never changed, so values
// read on one thread may be handed to another. Reads of a missing key, an
// index out of range or a wrong kind give nothing, never an exception.
//
// The integer reads follow the platform: a number is truncated toward zero, a
// text is scanned (leading blanks, an optional sign, the leading digits, else
// 0, clamped on overflow), null and nothing read as 0.
namespace kit {

using Bytes = std::vector<std::uint8_t>;

class Value {
public:
    enum class Kind { Nothing, Null, Bool, Integer, Double, Text, Data, Dictionary, List };

    Value();
    Value(bool value);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T value)
        : Value(nlohmann::json(static_cast<long long>(value)))
    {
    }
    Value(double value);
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(Bytes data);

    static Value null();
    static Value dictionary();
    static Value list();
    static Value fromJson(const nlohmann::json& json);

    // Parses JSON text; nothing when the bytes are not JSON (error says why).
    static std::optional<Value> parseJson(std::string_view bytes, std::string* error = nullptr);
    // The compact JSON text of the value (data as base64 text, nothing as "null").
    std::string jsonText() const;

    Kind kind() const;
    bool isNothing() const { return kind() == Kind::Nothing; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const;
    bool isText() const { return kind() == Kind::Text; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isList() const { return kind() == Kind::List; }
    explicit operator bool() const { return !isNothing(); }

    // Dictionary access. set() with nothing removes the key.
    Value operator[](std::string_view key) const;
    bool contains(std::string_view key) const;
    void set(const std::string& key, Value value);
    void remove(const std::string& key);
    std::vector<std::string> keys() const;

    // List access.
    std::size_t size() const;
    Value operator[](std::size_t index) const;
    Value operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }
    void append(Value value);

    // Reads in the platform's style.
    int intValue() const;
    long long longLongValue() const;
    double doubleValue() const;
    bool boolValue() const;
    // The text when this is a text, else "".
    std::string stringValue() const;
    // The bytes when this is data, else empty.
    Bytes dataValue() const;
    // The "%@" text: texts as they are, numbers as digits, nothing as "(null)",
    // null as "<null>", containers as JSON text.
    std::string description() const;

    const nlohmann::json& json() const { return *node_; }

    friend bool operator==(const Value& a, const Value& b);

private:
    explicit Value(nlohmann::json json);
    Value(std::shared_ptr<const nlohmann::json> root, const nlohmann::json& node);

    // The node to change, in a tree this value alone holds.
    nlohmann::json& ownNode();
    // The node's JSON, moved out when this value alone holds it.
    nlohmann::json takeJson() &&;

    // The whole tree this value was read from, and the value's node in it.
    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* node_;
};

}
