#pragma once

// Writes JSON text straight into one string, value after value, with no
// document in between: a reply built from many rows is written as its rows
// are read, and nothing is made only to be taken apart again.
//
// It promises the bytes nlohmann::json's dump(-1, ' ', false,
// error_handler_t::replace) gives for the same values, so that a reply
// written here reads exactly like one dumped from a document: texts keep
// their UTF-8 as it is, with quotes, backslashes and control characters
// escaped (\b \t \n \f \r, the others as \u00xx) and each invalid UTF-8
// sequence replaced by U+FFFD; numbers are written the same way (a
// non-finite one as null). A document's objects are ordered maps, so its
// keys come out sorted by their bytes: to match it, write each object's keys
// in that order.
//
// The writer appends to the string it is given; commas and colons are its
// own business, the nesting is the caller's.

#include <cstdint>
#include <string>
#include <string_view>

namespace service {

class JsonWriter {
public:
    explicit JsonWriter(std::string& text);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    // The key of the object's next member; its value follows.
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    JsonWriter& integer(std::int64_t number);
    JsonWriter& number(double number);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

private:
    // A value or a key after a sibling is preceded by a comma.
    void separate();
    void appendEscaped(std::string_view text);

    std::string& m_text;
    bool m_afterSibling = false;
};

}
