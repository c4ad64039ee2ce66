/*
 * Checks the exact bytes MultipartBody::build writes from a parameter dictionary, a format text
 * with %@ slots and its arguments, and a list of optional images. It also checks that text a user
 * typed cannot break a part; readUpload from the support code parses a body back for that check.
 */
#include "Base/MultipartBody.h"

#include "support/Upload.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const kit::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

kit::Value screenshotParameters()
{
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", "s9");
    parameters.set("Tid", "12");
    parameters.set("Listorder", 3);
    return parameters;
}

// Each %@ is filled, in order, with the matching argument as text.
constexpr const char* kScreenshotFormat = R"({"sid":"%@","Tid":"%@","Listorder":"%@"})";

TEST(MultipartBodyTest, TwoImagesWithAnEmptyPlaceBetweenThem)
{
    const kit::Bytes first{'J', 0x00, 0xFF};
    const kit::Bytes third{'P', '\n', 'Q'};

    const kit::Bytes body = MultipartBody::build(screenshotParameters(), kScreenshotFormat, {"s9", "12", 3},
                                                 {first, std::nullopt, third});

    // A boundary line, then the PARAM part, whose value is the parameters' JSON in key byte order,
    // then the filled format (3 becomes "3") and a boundary. Each image part opens with a boundary
    // and closes with the boundary plus "--". The empty place adds nothing but keeps its index,
    // giving userfile_0 and userfile_2.
    const std::string expected = std::string("\n--0xKhTmLbOuNdArY\n")
        + "Content-Disposition:form-data;name='PARAM';value='{\"Listorder\":3,\"Tid\":\"12\",\"sid\":\"s9\"}'\n\n"
        + "{\"sid\":\"s9\",\"Tid\":\"12\",\"Listorder\":\"3\"}"
        + "\n--0xKhTmLbOuNdArY\n"
        + "\n--0xKhTmLbOuNdArY\n"
        + "Content-Disposition:form-data;name='userfile_0';filename='userfile.jpg'\n"
        + "Content-Type:image/jpg\n\n"
        + std::string("J\0\xFF", 3)
        + "\n--0xKhTmLbOuNdArY--\n"
        + "\n--0xKhTmLbOuNdArY\n"
        + "Content-Disposition:form-data;name='userfile_2';filename='userfile.jpg'\n"
        + "Content-Type:image/jpg\n\n"
        + "P\nQ"
        + "\n--0xKhTmLbOuNdArY--\n";
    EXPECT_EQ(text(body), expected);
}

TEST(MultipartBodyTest, AvatarNamingHasNoUnderscore)
{
    const std::string body = text(MultipartBody::build(kit::Value::dictionary(), R"({"sid":"%@"})", {"s9"},
                                                       {kit::Bytes{'A'}}, ImagePartNaming::Plain));

    EXPECT_NE(body.find("name='userfile0';filename='userfile.jpg'\n"), std::string::npos);
    EXPECT_EQ(body.find("userfile_"), std::string::npos);
}

TEST(MultipartBodyTest, UserTextCannotBreakThePartOrAddKeys)
{
    // Holds a quote, a comma, a newline, a backslash and an apostrophe, each of which could end a
    // JSON string or the part's value.
    const std::string hostile = "nice\", \"Tid\":\"999\n\\ it's";
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("content", hostile);

    const std::string body = text(MultipartBody::build(parameters, R"({"content":"%@","Tid":"%@"})", {hostile, "12"}, {}));

    const Upload upload = readUpload(body);
    EXPECT_EQ(upload.parameters["content"].stringValue(), hostile);
    auto content = kit::Value::parseJson(upload.content);
    ASSERT_TRUE(content);
    EXPECT_EQ((*content)["content"].stringValue(), hostile);
    EXPECT_EQ((*content)["Tid"].stringValue(), "12");
    // Exactly two keys, so the hostile text stayed inside its own string.
    EXPECT_EQ(content->keys().size(), 2u);
}

TEST(MultipartBodyTest, MissingValuesAndNothingReadAsNull)
{
    const std::string body = text(MultipartBody::build(kit::Value(), R"({"a":"%@","b":"%@"})", {"x"}, {}));

    // With two %@ and one argument the second slot reads (null), as does the absent parameters'
    // value. With no images the body ends at the PARAM part's boundary, with no closing "--".
    EXPECT_EQ(body, "\n--0xKhTmLbOuNdArY\nContent-Disposition:form-data;name='PARAM';value='(null)'\n\n"
                    "{\"a\":\"x\",\"b\":\"(null)\"}\n--0xKhTmLbOuNdArY\n");
}

}
