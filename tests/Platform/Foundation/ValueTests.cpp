/*
 * Tests kit::Value, a tree value that can hold numbers, bools, text, data, lists, dictionaries,
 * null, or a separate nothing state. It covers numeric and bool conversions, description text,
 * JSON parsing and writing, base64 for data, and sharing: reads return views into the same tree,
 * while a change gives the changed value its own copy.
 */
#include "Foundation/Value.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using kit::Value;

// Each row lists its int and long long reads side by side, so cases where only one of them clamps
// show up.
struct IntegerReadCase {
    const char* name;
    Value value;
    int expectedInt;
    long long expectedLongLong;
};

TEST(Value, IntegerReadsFollowThePlatform)
{
    // 99999999999 fits a long long but not an int, so only the int read clamps to INT_MAX; 1e300
    // clamps both.
    const IntegerReadCase cases[] = {
        {"integer", Value(42), 42, 42},
        {"negative double truncates toward zero", Value(-7.9), -7, -7},
        {"double truncates", Value(12.99), 12, 12},
        {"text with blanks and sign", Value("  -15abc"), -15, -15},
        {"text with plus", Value("+8"), 8, 8},
        {"text without digits", Value("abc"), 0, 0},
        {"empty text", Value(""), 0, 0},
        {"text overflowing int clamps", Value("99999999999"), INT_MAX, 99999999999LL},
        {"text overflowing long long clamps", Value("-999999999999999999999"), INT_MIN, LLONG_MIN},
        {"null", Value::null(), 0, 0},
        {"nothing", Value(), 0, 0},
        {"bool", Value(true), 1, 1},
        {"dictionary", Value::dictionary(), 0, 0},
        {"huge double clamps", Value(1e300), INT_MAX, LLONG_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.intValue(), c.expectedInt) << c.name;
        EXPECT_EQ(c.value.longLongValue(), c.expectedLongLong) << c.name;
    }
}

TEST(Value, DescriptionIsThePercentAtText)
{
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(Value::null().description(), "<null>");
    EXPECT_EQ(Value(300).description(), "300");
    // A whole double prints without a fraction, as 12 and not 12.0, while jsonText keeps the
    // difference.
    EXPECT_EQ(Value(12.0).description(), "12");
    EXPECT_EQ(Value(0.1).description(), "0.1");
    EXPECT_EQ(Value("任务").description(), "任务");
}

TEST(Value, NullStaysDistinctFromAMissingKey)
{
    auto reply = Value::parseJson(R"({"body":null,"flag":1})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)["body"].isNull());
    EXPECT_TRUE((*reply)["message"].isNothing());
    EXPECT_TRUE((*reply)["flag"]["nested"].isNothing());
    // Nothing means the key is absent and null means a JSON null; the two never compare equal.
    EXPECT_FALSE((*reply)["body"] == (*reply)["message"]);
}

TEST(Value, ParseFailureIsAResultNotAnException)
{
    std::string error;
    using namespace std::string_view_literals;
    // Bytes after a complete document, including a lone NUL, fail the parse, as does a NUL inside
    // a string. Each failure must also fill error.
    for (std::string_view bytes : { ""sv, "<html>502 Bad Gateway</html>"sv, "{\"flag\":"sv, "\xff\xfe"sv,
             "{\"flag\":1} garbage"sv, "{\"flag\":1}\0garbage"sv, "{\"flag\":1}\0"sv, "{\"a\":\"x\0y\"}"sv }) {
        EXPECT_FALSE(Value::parseJson(bytes, &error)) << bytes;
        EXPECT_FALSE(error.empty());
    }
    // 100000 open brackets must give an empty result, not an exception.
    EXPECT_FALSE(Value::parseJson(std::string(100000, '[')));
    // Whitespace around the document, including CR LF and tab, is accepted.
    EXPECT_TRUE(Value::parseJson(" {\"flag\":1} \r\n\t"));
}

TEST(Value, KindsSurviveAJsonRoundTrip)
{
    Value dictionary = Value::dictionary();
    dictionary.set("int", 2);
    dictionary.set("double", 12.0);
    dictionary.set("bool", true);
    dictionary.set("text", "a\"b\n");
    // Setting Value() removes the key, so removed is absent after the round trip and the parsed
    // dictionary still equals the original.
    dictionary.set("removed", Value());
    auto parsed = Value::parseJson(dictionary.jsonText());
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["int"].kind(), Value::Kind::Integer);
    EXPECT_EQ((*parsed)["double"].kind(), Value::Kind::Double);
    EXPECT_EQ((*parsed)["bool"].kind(), Value::Kind::Bool);
    EXPECT_EQ((*parsed)["text"].stringValue(), "a\"b\n");
    EXPECT_FALSE(parsed->contains("removed"));
    EXPECT_EQ(*parsed, dictionary);
}

TEST(Value, DataIsWrittenAsBase64Text)
{
    Value dictionary = Value::dictionary();
    dictionary.set("pic", kit::Bytes{'M', 'a', 'n'});
    dictionary.set("two", kit::Bytes{'M', 'a'});
    // Three bytes encode to four characters. Two bytes encode to three characters and one '=' pad.
    EXPECT_EQ(dictionary.jsonText(), R"({"pic":"TWFu","two":"TWE="})");
    EXPECT_EQ(dictionary["pic"].dataValue(), (kit::Bytes{'M', 'a', 'n'}));
}

TEST(Value, WrongKindReadsGiveNothing)
{
    Value list = Value::list();
    list.append(1);
    EXPECT_TRUE(list["key"].isNothing());
    // A key read on a list, or an index past its end, gives nothing instead of failing.
    EXPECT_TRUE(list[5].isNothing());
    EXPECT_EQ(list[0].intValue(), 1);
    EXPECT_EQ(Value(5).size(), 0u);
    EXPECT_EQ(Value(5).stringValue(), "");
}

TEST(Value, BoolReadOfTextFollowsThePlatform)
{
    EXPECT_TRUE(Value("YES").boolValue());
    EXPECT_TRUE(Value(" 007").boolValue());
    EXPECT_FALSE(Value("0").boolValue());
    EXPECT_FALSE(Value("no").boolValue());
}

}

TEST(Value, ReadsShareTheTreeAndAChangeNeverReachesAnotherValue)
{
    auto reply = *kit::Value::parseJson(R"({"list":[{"id":1,"name":"a"},{"id":2}],"flag":1})");
    const kit::Value list = reply["list"];
    const kit::Value first = list[0];
    // Equal addresses show that the read points into reply's own storage.
    EXPECT_EQ(&first.json(), &reply.json()["list"][0]) << "a member read is a view into the reply, not a copy";

    // changed begins by sharing first's node, so set must copy before writing; first and reply
    // still see "a" and id 1 below.
    kit::Value changed = first;
    changed.set("name", "b");
    changed.set("id", kit::Value());
    reply.set("flag", 0);
    kit::Value grown = list;
    grown.append(kit::Value(3));

    EXPECT_EQ(first["name"].stringValue(), "a");
    EXPECT_EQ(first["id"].intValue(), 1);
    // Setting Value() removed id, leaving only the new name.
    EXPECT_EQ(changed.jsonText(), R"({"name":"b"})");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(grown.size(), 3u);
    EXPECT_EQ(reply["flag"].intValue(), 0);
    EXPECT_EQ(reply["list"].size(), 2u);
    EXPECT_EQ(list[0], first);
}

TEST(Value, AValueAloneInItsTreeChangesInPlace)
{
    kit::Value dictionary = kit::Value::dictionary();
    dictionary.set("a", 1);
    // With no other value sharing its tree, set and remove edit it in place, so the storage
    // address stays the same.
    const auto* before = &dictionary.json();
    dictionary.set("b", kit::Value::list());
    dictionary.remove("a");
    EXPECT_EQ(&dictionary.json(), before);
    EXPECT_EQ(dictionary.jsonText(), R"({"b":[]})");
}
