/*
 * Checks how JSNsstring turns a kit::Value into a request body: "PARAM=" followed by the value's
 * JSON text, with no URL encoding.
 */
#include "Base/JSNsstring.h"

#include <gtest/gtest.h>

namespace {

TEST(JSNsstring, BodyIsParamFollowedByTheJsonText)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", "a b&c=中");
    request.set("Tid", 42);

    const std::string body = JSNsstring::initStringByDictionary(request);
    ASSERT_TRUE(body.starts_with("PARAM="));
    // Not URL-encoded: the JSON text reads back as the same dictionary.
    const auto parsed = kit::Value::parseJson(std::string_view(body).substr(6));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, request);
    EXPECT_NE(body.find("a b&c=中"), std::string::npos);

    EXPECT_EQ(JSNsstring::initStringByDictionary(kit::Value::dictionary()), "PARAM={}");
    // An absent Value gives "(null)", while an empty dictionary gives "{}".
    EXPECT_EQ(JSNsstring::initStringByDictionary(kit::Value()), "PARAM=(null)");
}

TEST(JSNsstring, AnyValueBecomesItsJsonText)
{
    kit::Value list = kit::Value::list();
    list.append(1);
    list.append("x");
    EXPECT_EQ(JSNsstring::initStringByString(list), "PARAM=[1,\"x\"]");
    EXPECT_EQ(JSNsstring::initStringByString("say \"hi\""), "PARAM=\"say \\\"hi\\\"\"");
    // An explicit null gives JSON null, unlike the absent Value on the next line.
    EXPECT_EQ(JSNsstring::initStringByString(kit::Value::null()), "PARAM=null");
    EXPECT_EQ(JSNsstring::initStringByString(kit::Value()), "PARAM=(null)");
}

}
