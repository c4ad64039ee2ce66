// The JSON writer against nlohmann::json's dump of the same values, as the
// service dumps its replies (no indent, UTF-8 kept, invalid UTF-8 replaced):
// texts with every control character, quotes, backslashes, UTF-8 of one to
// four bytes and broken sequences of each kind, integers at their limits,
// doubles of every form the dump gives, and keys escaped like texts.

#include "base/JsonWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using service::JsonWriter;

std::string dumped(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes a single text into a fresh string, so the result is only the quoted and escaped text,
// with nothing around it.
std::string writtenText(const std::string& text)
{
    std::string written;
    JsonWriter(written).string(text);
    return written;
}

// Renders every byte outside printable ASCII as \xNN, so a failing case names its exact bytes in
// the log; a tab shows as \x09 and a lead byte 0xE4 as \xE4.
std::string printable(const std::string& text)
{
    std::string shown;
    for (unsigned char byte : text) {
        if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown;
}

// The fixed cases are valid UTF-8 of one to four bytes plus each broken form: overlong, surrogate,
// past U+10FFFF, impossible lead bytes, and sequences cut short in the middle or at the end. The
// loop then adds one case per control byte.
std::vector<std::string> textCases()
{
    std::vector<std::string> cases {
        "",
        "plain text 123",
        "\"quoted\"",
        "back\\slash and /slash",
        "tab\tnew\nline\rfeed\fbell\bend",
        std::string("nul\0inside", 10),
        "\x7F delete is kept",
        "星空阅读：试玩即送金豆",
        "two bytes é, four bytes 😀",
        "\x80 a lone continuation byte",
        "\xC0\xAF an overlong slash",
        "\xC1\xBF an overlong two-byte form",
        "\xE0\x80\x80 an overlong three-byte form",
        "\xED\xA0\x80 a surrogate",
        "\xF0\x80\x80\x80 an overlong four-byte form",
        "\xF4\x90\x80\x80 past U+10FFFF",
        "\xF5\x80\x80\x80 a lead byte that never starts a sequence",
        "\xFF\xFE bytes that are never UTF-8",
        "\xE4\xB8 cut short before a space",
        "cut short at the end \xE4\xB8",
        "cut short at the end \xF0\x9F\x98",
        "\xE4" "a continuation missing before an ASCII letter",
        "\xE4\xB8\xE4\xB8\xAD a broken sequence before a whole one",
        "\xC3\xC3\xA9 a lead byte where a continuation belongs",
    };
    // Runs 32 times, for bytes 0x00 to 0x1F. Each case is built by string concatenation, so even
    // byte 0 stays inside the std::string rather than ending it.
    for (int byte = 0; byte < 0x20; ++byte)
        cases.push_back(std::string("control ") + static_cast<char>(byte) + " byte");
    return cases;
}

TEST(JsonWriter, TextsAreEscapedAsTheDocumentDumpEscapesThem)
{
    for (const auto& text : textCases())
        EXPECT_EQ(writtenText(text), dumped(text)) << printable(text);
}

TEST(JsonWriter, KeysAreEscapedLikeTexts)
{
    for (const auto& text : textCases()) {
        std::string written;
        // The key sits in a one-member object so its escaping is compared against the dump's key
        // output, where no space follows the colon.
        JsonWriter(written).beginObject().key(text).integer(1).endObject();
        EXPECT_EQ(written, dumped(nlohmann::json { { text, 1 } })) << printable(text);
    }
}

TEST(JsonWriter, IntegersAreWrittenAsTheDocumentDumpWritesThem)
{
    // Both int64 limits are included; the minimum has twenty characters with its sign and has no
    // positive counterpart in the type.
    for (std::int64_t number : { std::int64_t(0), std::int64_t(-1), std::int64_t(7), std::int64_t(1234567890123),
             std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max() }) {
        std::string written;
        JsonWriter(written).integer(number);
        EXPECT_EQ(written, dumped(number)) << number;
    }
}

TEST(JsonWriter, DoublesAreWrittenAsTheDocumentDumpWritesThem)
{
    // Covers signed zero and values on either side of the dump's switch to exponent form (1e15 and
    // 1e16, 1e-4 and 1e-5). It also covers the smallest subnormal and the largest double, and NaN
    // and the infinities, which the dump writes as null.
    const std::vector<double> cases { 0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 100.0, 123456.789, 1e15, 1e16, 1e20,
        1e-4, 1e-5, 1.5e-7, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double number : cases) {
        std::string written;
        JsonWriter(written).number(number);
        EXPECT_EQ(written, dumped(number)) << number;
    }
}

TEST(JsonWriter, NestedValuesAreSeparatedAsTheDocumentDumpSeparatesThem)
{
    std::string written;
    JsonWriter writer(written);
    // Empty containers, an array holding one value of each kind, and doubly nested empty arrays
    // check that commas go only between members, never after the last one or inside an empty
    // container.
    writer.beginObject()
        .key("a").beginArray().endArray()
        .key("b").beginObject().endObject()
        .key("c").beginArray().integer(1).string("two").null().boolean(true).boolean(false)
        .beginObject().key("x").number(0.5).key("y").beginArray().beginArray().endArray().endArray().endObject()
        .endArray()
        .key("d").null()
        .endObject();

    nlohmann::json document {
        { "a", nlohmann::json::array() },
        { "b", nlohmann::json::object() },
        { "c", { 1, "two", nullptr, true, false, { { "x", 0.5 }, { "y", { nlohmann::json::array() } } } } },
        { "d", nullptr },
    };
    EXPECT_EQ(written, dumped(document));
}

TEST(JsonWriter, AppendsToWhatTheStringHolds)
{
    // Shows that the writer appends after the string's existing content instead of clearing it, so
    // a caller can write a prefix first.
    std::string written = "PARAM=";
    JsonWriter(written).beginArray().integer(1).endArray();
    EXPECT_EQ(written, "PARAM=[1]");
}

}
