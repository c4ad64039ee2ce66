/*
 * Checks ServiceReply, the envelope every reader goes through. parse keeps a JSON value only when
 * the bytes hold a top-level dictionary. The accessors read flag, body, message code and any other
 * top-level key from that value. The static field helpers (present, integer, optionalInteger,
 * text, optionalText) are checked on one field taken from a parsed dictionary.
 */
#include "Wire/ServiceReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ServiceReplyTest, TheEnvelopeReadsTheSameWhateverShapeItCameIn)
{
    struct Row {
        const char* bytes;
        bool isJson;
        bool hasFlag;
        int flag;
        bool succeeded;
        bool failed;
        kit::Value::Kind body;
        int messageCode;
    };
    using Kind = kit::Value::Kind;
    // A top-level list or null counts as not JSON, just like HTML or empty input. The flag reads
    // from a number or a string, while null or missing means no flag. A flag of "yes" is present
    // but reads as 0, and neither succeeded nor failed. A missing body is Nothing while an
    // explicit null is Null. The message code reads from a number or string and is 0 when null or
    // absent.
    const std::vector<Row> rows = {
        {"<html>busy</html>", false, false, 0, false, false, Kind::Nothing, 0},
        {"", false, false, 0, false, false, Kind::Nothing, 0},
        {R"([{"flag":1}])", false, false, 0, false, false, Kind::Nothing, 0},
        {"null", false, false, 0, false, false, Kind::Nothing, 0},
        {R"({"flag":1,"body":{"State":0}})", true, true, 1, true, false, Kind::Dictionary, 0},
        {R"({"flag":"1","body":[]})", true, true, 1, true, false, Kind::List, 0},
        {R"({"flag":null,"body":{}})", true, false, 0, false, false, Kind::Dictionary, 0},
        {R"({"body":{}})", true, false, 0, false, false, Kind::Dictionary, 0},
        {R"({"flag":"yes"})", true, true, 0, false, false, Kind::Nothing, 0},
        {R"({"flag":1})", true, true, 1, true, false, Kind::Nothing, 0},
        {R"({"flag":1,"body":null})", true, true, 1, true, false, Kind::Null, 0},
        {R"({"flag":2,"message":-3})", true, true, 2, false, true, Kind::Nothing, -3},
        {R"({"flag":"2","message":"-4"})", true, true, 2, false, true, Kind::Nothing, -4},
        {R"({"flag":2,"message":null})", true, true, 2, false, true, Kind::Nothing, 0},
        {R"({"flag":2})", true, true, 2, false, true, Kind::Nothing, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        const std::string text = row.bytes;
        // Goes through the Bytes overload of parse, where the other tests pass text.
        const ServiceReply reply = ServiceReply::parse(kit::Bytes(text.begin(), text.end()));
        EXPECT_EQ(reply.isJson(), row.isJson);
        EXPECT_EQ(reply.hasFlag(), row.hasFlag);
        EXPECT_EQ(reply.flag(), row.flag);
        EXPECT_EQ(reply.succeeded(), row.succeeded);
        EXPECT_EQ(reply.failed(), row.failed);
        EXPECT_EQ(reply.body().kind(), row.body);
        EXPECT_EQ(reply.messageCode(), row.messageCode);
        EXPECT_EQ(reply.value().isNothing(), !row.isJson) << "a reply that is not JSON keeps nothing";
    }
}

TEST(ServiceReplyTest, OtherTopLevelKeysReadLikeTheBody)
{
    // Top-level keys besides flag and body index like the body, nested lookups included; a missing
    // key or a reply that is not JSON gives Nothing.
    const ServiceReply reply = ServiceReply::parse(R"({"flag":1,"body":{},"jf":[{"name":"有米"}]})");
    EXPECT_EQ(reply["jf"][0]["name"], kit::Value("有米"));
    EXPECT_TRUE(reply["missing"].isNothing());
    EXPECT_TRUE(ServiceReply::parse("<html/>")["jf"].isNothing());
}

TEST(ServiceReplyTest, FieldsReadByTheSharedRules)
{
    struct Row {
        const char* field;
        bool present;
        int integer;
        std::optional<int> optionalInteger;
        std::string text;
        std::optional<std::string> optionalText;
    };
    // 2.5 truncates to 2 yet its text stays "2.5". Non-numeric text is present and reads as 0,
    // with optionalInteger 0, not nullopt. A dictionary is present but has no text. 2147483647
    // fits, while 4294967297, -99999999999 and 1e300 give integer 0 and no optionalInteger but
    // keep their text; 1e300 prints as "1e+300".
    const std::vector<Row> rows = {
        {R"({"v":7})", true, 7, 7, "7", "7"},
        {R"({"v":"7"})", true, 7, 7, "7", "7"},
        {R"({"v":-12})", true, -12, -12, "-12", "-12"},
        {R"({"v":"-12"})", true, -12, -12, "-12", "-12"},
        {R"({"v":2.5})", true, 2, 2, "2.5", "2.5"},
        {R"({"v":"金豆"})", true, 0, 0, "金豆", "金豆"},
        {R"({"v":""})", true, 0, 0, "", ""},
        {R"({"v":null})", false, 0, std::nullopt, "", std::nullopt},
        {R"({})", false, 0, std::nullopt, "", std::nullopt},
        {R"({"v":{"a":1}})", true, 0, 0, "", std::nullopt},
        {R"({"v":2147483647})", true, 2147483647, 2147483647, "2147483647", "2147483647"},
        {R"({"v":4294967297})", true, 0, std::nullopt, "4294967297", "4294967297"},
        {R"({"v":"-99999999999"})", true, 0, std::nullopt, "-99999999999", "-99999999999"},
        {R"({"v":1e300})", true, 0, std::nullopt, "1e+300", "1e+300"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const kit::Value field = ServiceReply::parse(row.field).value()["v"];
        EXPECT_EQ(ServiceReply::present(field), row.present);
        EXPECT_EQ(ServiceReply::integer(field), row.integer);
        EXPECT_EQ(ServiceReply::optionalInteger(field), row.optionalInteger);
        EXPECT_EQ(ServiceReply::text(field), row.text);
        EXPECT_EQ(ServiceReply::optionalText(field), row.optionalText);
    }
}

}
