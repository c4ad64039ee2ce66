/*
 * Implements Value as a shared, never-changed nlohmann::json tree plus a pointer to one node in
 * it. Reading a member or element builds a Value that shares the root; set(), remove() and
 * append() go through ownNode(), which copies the node into a fresh tree unless this value alone
 * holds a root it points at. Nothing is the JSON discarded type, with one shared root for every
 * default Value. The helpers below give the platform-style numeric reads, the nesting check run
 * before parsing, and the text forms behind jsonText() and description().
 */
#include "Foundation/Value.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kit {

namespace {

using Json = nlohmann::json;

// Deeper documents are refused: the writer and the comparisons recurse.
constexpr int kMaxNestingDepth = 512;

Json nothingJson()
{
    // The discarded type marks nothing; parseJson rejects discarded results, so it never stands
    // for anything that was parsed.
    return Json(Json::value_t::discarded);
}

// Every "nothing" shares one tree, which is never changed.
const std::shared_ptr<const Json>& nothingRoot()
{
    static const auto root = std::make_shared<const Json>(nothingJson());
    return root;
}

// Counts bracket depth on the raw text, skipping brackets inside strings and honoring backslash
// escapes, so the text ["{{"] reaches depth 1. Stray closers only lower the count; the parser
// rejects such text afterwards.
bool nestingWithinLimit(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // Refuses as soon as the 513th opener is open at once, before the parser can recurse
            // that deep.
            if (++depth > kMaxNestingDepth)
                return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// The platform's scanner-style integer read of a text: leading blanks, an
// optional sign, the leading digits; clamped to [minimum, maximum].
long long scanInteger(const std::string& text, long long minimum, long long maximum)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Text with no leading digits, such as "" or "abc", reads as 0.
    long long result = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        if (!negative) {
            // Checked before multiplying: result*10+digit exceeds maximum exactly when result >
            // (maximum-digit)/10. With maximum 127, result 12 and digit 8, 12 > 11, so 127 is
            // returned.
            if (result > (maximum - digit) / 10)
                return maximum;
            result = result * 10 + digit;
        } else {
            // Negative values accumulate downward so the minimum itself is reachable; division
            // truncates toward zero, so with minimum -128 and digit 9, (-119)/10 is -11 and a
            // result of -12 returns -128.
            if (result < (minimum + digit) / 10)
                return minimum;
            result = result * 10 - digit;
        }
    }
    return result;
}

long long clampDouble(double value, long long minimum, long long maximum)
{
    // NaN has no integer value and reads as 0.
    if (std::isnan(value))
        return 0;
    double truncated = std::trunc(value);
    // Compared as doubles so that an out-of-range value is never cast to long long; 1e20 gives
    // maximum and -3.7 truncates to -3.
    if (truncated <= static_cast<double>(minimum))
        return minimum;
    if (truncated >= static_cast<double>(maximum))
        return maximum;
    return static_cast<long long>(truncated);
}

// Bools read as 0 or 1, stored integers as they are without clamping, unsigned values above
// LLONG_MAX as LLONG_MAX, doubles truncated and clamped, texts scanned; every other kind reads as
// 0.
long long integerRead(const Json& value, long long minimum, long long maximum)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer:
        return value.get<long long>();
    case Json::value_t::number_unsigned: {
        auto unsignedValue = value.get<unsigned long long>();
        return unsignedValue > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX
                                                                           : static_cast<long long>(unsignedValue);
    }
    case Json::value_t::number_float:
        return clampDouble(value.get<double>(), minimum, maximum);
    case Json::value_t::string:
        return scanInteger(value.get_ref<const std::string&>(), minimum, maximum);
    default:
        return 0;
    }
}

std::string base64(const Json::binary_t& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes makes four characters: 4 bytes reserve (4+2)/3*4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned triple = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += kAlphabet[(triple >> 6) & 63];
        out += kAlphabet[triple & 63];
    }
    // One leftover byte adds two characters and "==", two leftover bytes add three characters and
    // "=".
    if (i < bytes.size()) {
        unsigned triple = bytes[i] << 16;
        if (i + 1 < bytes.size())
            triple |= bytes[i + 1] << 8;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// JSON has no data kind: data is written as its base64 text.
Json withDataAsText(const Json& value)
{
    if (value.is_binary())
        return base64(value.get_binary());
    if (value.is_object()) {
        Json copy = Json::object();
        for (auto& [key, item] : value.items())
            copy[key] = withDataAsText(item);
        return copy;
    }
    if (value.is_array()) {
        Json copy = Json::array();
        for (auto& item : value)
            copy.push_back(withDataAsText(item));
        return copy;
    }
    return value;
}

// Lets jsonText() write the node directly when it holds no data anywhere.
bool containsData(const Json& value)
{
    if (value.is_binary())
        return true;
    if (value.is_structured())
        return std::any_of(value.begin(), value.end(), [](const Json& item) { return containsData(item); });
    return false;
}

std::string numberText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[32];
    // Tries 15, 16 and then 17 significant digits and keeps the first that reads back as the same
    // double, so 0.1 prints as "0.1" while values needing 17 digits still round-trip.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

std::string dataDescription(const Json::binary_t& bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space after every four bytes: five bytes print as <00010203 04>.
        if (i > 0 && i % 4 == 0)
            out += ' ';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out + ">";
}

}

// Every default Value points at the one shared nothing tree, so making one allocates nothing.
Value::Value()
    : Value(nothingRoot(), *nothingRoot())
{
}

// Takes sole ownership of a new tree, with node_ at its root.
Value::Value(nlohmann::json json)
    : root_(std::make_shared<const Json>(std::move(json)))
    , node_(root_.get())
{
}

Value::Value(std::shared_ptr<const nlohmann::json> root, const nlohmann::json& node)
    : root_(std::move(root))
    , node_(&node)
{
}

Value::Value(bool value)
    : Value(Json(value))
{
}

Value::Value(double value)
    : Value(Json(value))
{
}

// A null pointer gives nothing rather than a text.
Value::Value(const char* text)
    : Value(text ? Json(text) : nothingJson())
{
}

Value::Value(std::string text)
    : Value(Json(std::move(text)))
{
}

Value::Value(std::string_view text)
    : Value(Json(std::string(text)))
{
}

Value::Value(Bytes data)
    : Value(Json::binary(std::move(data)))
{
}

nlohmann::json& Value::ownNode()
{
    // A tree is made non-const and only ever shared as const; the value that
    // alone holds it may change it in place.
    if (root_.use_count() != 1 || node_ != root_.get()) {
        // Only the node is copied, not the whole root, so a value read out of a large dictionary
        // changes just its own part and the source tree stays as it was.
        root_ = std::make_shared<const Json>(*node_);
        node_ = root_.get();
    }
    return const_cast<Json&>(*node_);
}

nlohmann::json Value::takeJson() &&
{
    // The JSON is moved out only when no other value can still see this tree; otherwise the node
    // is copied.
    if (root_.use_count() == 1 && node_ == root_.get())
        return std::move(const_cast<Json&>(*node_));
    return *node_;
}

Value Value::null()
{
    return Value(Json(nullptr));
}

Value Value::dictionary()
{
    return Value(Json::object());
}

Value Value::list()
{
    return Value(Json::array());
}

Value Value::fromJson(const nlohmann::json& json)
{
    return Value(json);
}

std::optional<Value> Value::parseJson(std::string_view bytes, std::string* error)
{
    if (!nestingWithinLimit(bytes)) {
        if (error)
            *error = "JSON nesting deeper than " + std::to_string(kMaxNestingDepth);
        return std::nullopt;
    }
    // The JSON reader takes a NUL byte for the end of its input, so a value
    // followed by a NUL and anything at all would pass. No JSON text holds a
    // raw NUL (it is neither whitespace nor allowed unescaped in a string),
    // so one anywhere makes the whole range unreadable.
    bool holdsNul = bytes.find('\0') != std::string_view::npos;
    // With exceptions turned off, the reader returns a discarded value on malformed input, which
    // the check below turns into nullopt.
    Json parsed = holdsNul ? Json(Json::value_t::discarded) : Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded()) {
        if (error)
            *error = bytes.empty() ? "empty reply" : "not a JSON text";
        return std::nullopt;
    }
    return Value(std::move(parsed));
}

std::string Value::jsonText() const
{
    if (isNothing())
        return "null";
    const Json& node = *node_;
    const Json& writable = containsData(node) ? withDataAsText(node) : node;
    // Invalid UTF-8 in texts is replaced instead of throwing, so writing does not fail on bad
    // bytes.
    return writable.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Value::Kind Value::kind() const
{
    switch (node_->type()) {
    case Json::value_t::discarded:
        return Kind::Nothing;
    case Json::value_t::null:
        return Kind::Null;
    case Json::value_t::boolean:
        return Kind::Bool;
    case Json::value_t::number_integer:
    // Signed and unsigned JSON integers are both reported as Integer.
    case Json::value_t::number_unsigned:
        return Kind::Integer;
    case Json::value_t::number_float:
        return Kind::Double;
    case Json::value_t::string:
        return Kind::Text;
    case Json::value_t::binary:
        return Kind::Data;
    case Json::value_t::object:
        return Kind::Dictionary;
    case Json::value_t::array:
        return Kind::List;
    }
    return Kind::Nothing;
}

bool Value::isNumber() const
{
    Kind k = kind();
    // Bools count as numbers, in line with the reads, which turn true into 1.
    return k == Kind::Integer || k == Kind::Double || k == Kind::Bool;
}

Value Value::operator[](std::string_view key) const
{
    if (!node_->is_object())
        return {};
    auto found = node_->find(key);
    // The member shares root_, so reading it copies nothing and keeps the whole tree alive.
    return found == node_->end() ? Value() : Value(root_, *found);
}

bool Value::contains(std::string_view key) const
{
    return node_->is_object() && node_->contains(key);
}

void Value::set(const std::string& key, Value value)
{
    // On a non-dictionary, set is ignored instead of turning this value into one.
    if (!node_->is_object())
        return;
    if (value.isNothing())
        remove(key);
    else
        ownNode()[key] = std::move(value).takeJson();
}

void Value::remove(const std::string& key)
{
    if (node_->is_object() && node_->contains(key))
        ownNode().erase(key);
}

std::vector<std::string> Value::keys() const
{
    std::vector<std::string> result;
    if (node_->is_object())
        for (auto& item : node_->items())
            result.push_back(item.key());
    return result;
}

std::size_t Value::size() const
{
    // Texts and other scalars have size 0.
    return node_->is_structured() ? node_->size() : 0;
}

Value Value::operator[](std::size_t index) const
{
    if (!node_->is_array() || index >= node_->size())
        return {};
    return Value(root_, (*node_)[index]);
}

void Value::append(Value value)
{
    // Nothing is never appended, so a list never holds it.
    if (node_->is_array() && !value.isNothing())
        ownNode().push_back(std::move(value).takeJson());
}

int Value::intValue() const
{
    // Stored integers are read at full range and then converted to int, which keeps their low 32
    // bits, so 4294967297 reads as 1; doubles and texts are instead clamped to the int range.
    if (node_->is_number_integer() || node_->is_number_unsigned())
        return static_cast<int>(static_cast<unsigned long long>(integerRead(*node_, LLONG_MIN, LLONG_MAX)));
    return static_cast<int>(integerRead(*node_, INT_MIN, INT_MAX));
}

long long Value::longLongValue() const
{
    return integerRead(*node_, LLONG_MIN, LLONG_MAX);
}

double Value::doubleValue() const
{
    switch (node_->type()) {
    case Json::value_t::boolean:
        return node_->get<bool>() ? 1.0 : 0.0;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return node_->get<double>();
    case Json::value_t::string: {
        const std::string& text = node_->get_ref<const std::string&>();
        // strtod reads the leading number and ignores the rest: "2.5kg" gives 2.5 and "abc" gives
        // 0.
        return std::strtod(text.c_str(), nullptr);
    }
    default:
        return 0.0;
    }
}

bool Value::boolValue() const
{
    if (node_->is_boolean())
        return node_->get<bool>();
    if (node_->is_number())
        return doubleValue() != 0.0;
    if (!node_->is_string())
        return false;
    const std::string& text = node_->get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Zeros after the sign are skipped, so "00" and "-0" are false while "007" is decided by its
    // 7.
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    char first = text[i];
    // The first remaining character decides: Y, y, T, t or a digit from 1 to 9 give true, so
    // "yes", "True" and "12" are true while "no" and "0.5" are false.
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

std::string Value::stringValue() const
{
    return node_->is_string() ? node_->get<std::string>() : std::string();
}

Bytes Value::dataValue() const
{
    if (!node_->is_binary())
        return {};
    const auto& binary = node_->get_binary();
    return Bytes(binary.begin(), binary.end());
}

std::string Value::description() const
{
    switch (kind()) {
    case Kind::Nothing:
        return "(null)";
    case Kind::Null:
        return "<null>";
    case Kind::Bool:
        // Bools print as 1 and 0.
        return node_->get<bool>() ? "1" : "0";
    case Kind::Integer:
        return node_->is_number_unsigned() ? std::to_string(node_->get<unsigned long long>())
                                          : std::to_string(node_->get<long long>());
    case Kind::Double:
        return numberText(node_->get<double>());
    case Kind::Text:
        return node_->get<std::string>();
    case Kind::Data:
        return dataDescription(node_->get_binary());
    case Kind::Dictionary:
    case Kind::List:
        return jsonText();
    }
    return {};
}

bool operator==(const Value& a, const Value& b)
{
    // Nothing equals only nothing, never null; other pairs compare as JSON, so integer 1 equals
    // double 1.0.
    if (a.isNothing() || b.isNothing())
        return a.isNothing() && b.isNothing();
    return *a.node_ == *b.node_;
}

}
