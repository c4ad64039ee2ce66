// The request parser on its own: envelope bodies, the lenient reading of
// integer keys, and multipart bodies in the client's form and the standard one.

#include "http/RequestParser.h"

#include "http/MultipartBody.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using service::ErrorCode;
using service::MultipartBody;
using service::Params;
using service::RequestBody;
using service::RequestParser;

TEST(RequestParser, EnvelopeBodies)
{
    struct Case {
        std::string body;
        bool accepted;
        bool hasDictionary;
    };
    // The two bodies with a NUL are built with explicit lengths (24 and 9) because a plain literal
    // would end at the NUL. For example, "PARAM={}\0" has six bytes of key and "=", two of
    // dictionary and one NUL.
    std::vector<Case> cases {
        { "PARAM={\"sid\":\"a+b\"}", true, true },
        { "PARAM=(null)", true, false },
        { "PARAM=null", true, false },
        { "PARAM={}\r\n", true, true },
        { "PARAM=", false, false },
        { "PARAM=%7B%7D", false, false },
        { "param={}", false, false },
        { "PARAM=\"text\"", false, false },
        { "PARAM={\"a\":\"\xff\"}", false, false },
        { "PARAM={} garbage", false, false },
        { std::string("PARAM={\"flag\":1}\0garbage", 24), false, false },
        { std::string("PARAM={}\0", 9), false, false },
    };
    RequestParser parser;
    for (const auto& test : cases) {
        auto result = parser.parseEnvelope(test.body);
        // ASSERT stops at the first body whose result holds the wrong alternative, so std::get
        // below never throws bad_variant_access. As the table shows, "(null)" and "null" are taken
        // without a dictionary and a trailing CRLF is tolerated. Percent-encoding, a lowercase
        // key, a non-object value, invalid UTF-8, trailing text and trailing NULs are all refused
        // as MalformedRequest.
        ASSERT_EQ(std::holds_alternative<RequestBody>(result), test.accepted) << test.body;
        if (test.accepted)
            EXPECT_EQ(std::get<RequestBody>(result).params.hasDictionary(), test.hasDictionary) << test.body;
        else
            EXPECT_EQ(std::get<ErrorCode>(result), ErrorCode::MalformedRequest) << test.body;
    }
}

// integer() accepts JSON integers, whole-valued floats and digit texts with a sign or surrounding
// spaces. It gives nullopt for fractions, texts with trailing letters, empty texts, null, arrays
// and absent keys. It also gives nullopt for 18446744073709551615, which is above the int64
// maximum of 9223372036854775807.
TEST(RequestParser, IntegerKeysAcceptNumbersAndDigitTexts)
{
    Params params(nlohmann::json::parse(R"({
        "number": 7, "text": "42", "signed": "-3", "padded": " 12 ", "whole": 5.0,
        "fraction": 2.5, "word": "12abc", "empty": "", "null": null, "list": [1], "huge": 18446744073709551615
    })"));
    std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases {
        { "number", 7 }, { "text", 42 }, { "signed", -3 }, { "padded", 12 }, { "whole", 5 },
        { "fraction", std::nullopt }, { "word", std::nullopt }, { "empty", std::nullopt },
        { "null", std::nullopt }, { "list", std::nullopt }, { "huge", std::nullopt }, { "missing", std::nullopt },
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(params.integer(key), expected) << key;
    // text() renders a number as its decimal text but gives nullopt for null, and textOrEmpty on
    // empty Params falls back to "".
    EXPECT_EQ(params.text("number"), "7");
    EXPECT_EQ(params.text("null"), std::nullopt);
    EXPECT_EQ(Params().textOrEmpty("sid"), "");
}

// The client form uses bare LF, a leading newline, single-quoted attributes and no space after
// colons or semicolons. The standard form uses CRLF, double quotes with backslash escapes, a
// preamble and an epilogue. In both, a part's content ends before the line end that precedes the
// next delimiter, so the inner "\n" of "AB\nCD" is kept.
TEST(MultipartBody, ClientFormAndStandardFormGiveTheSameParts)
{
    std::string client = "\n--B0\nContent-Disposition:form-data;name='PARAM';value='{\"Text\":\"it's; ok\"}'\n\n{}\n--B0\n"
                         "\n--B0\nContent-Disposition:form-data;name='userfile_0';filename='userfile.jpg'\nContent-Type:image/jpg\n\nAB\nCD"
                         "\n--B0--\n";
    std::string standard = "preamble\r\n--B0\r\nContent-Disposition: form-data; name=\"PARAM\"; value=\"{\\\"Text\\\":1}\"\r\n\r\n{}\r\n"
                           "--B0\r\nContent-Disposition: form-data; name=\"userfile_0\"; filename=\"userfile.jpg\"\r\n"
                           "Content-Type: image/jpeg\r\n\r\nAB\nCD\r\n--B0--\r\nepilogue";
    for (const auto& body : { client, standard }) {
        auto parsed = MultipartBody::parse(body, "B0");
        ASSERT_TRUE(parsed) << body;
        ASSERT_EQ((*parsed).size(), 2u) << body;
        EXPECT_EQ((*parsed)[0].name(), "PARAM");
        EXPECT_EQ((*parsed)[0].content, "{}");
        EXPECT_EQ((*parsed)[1].name(), "userfile_0");
        EXPECT_TRUE((*parsed)[1].hasFilename());
        EXPECT_EQ((*parsed)[1].content, "AB\nCD");
    }
    // The apostrophe and the semicolon inside the single-quoted value attribute stay part of the
    // value; they neither close the quote nor split the attribute list.
    EXPECT_EQ(MultipartBody::parse(client, "B0")->at(0).disposition.at("value"), "{\"Text\":\"it's; ok\"}");
}

// Each body here lacks something the parser needs: a delimiter, the closing delimiter, a colon in
// a header line, or the blank line that ends the headers. An empty boundary is refused too.
TEST(MultipartBody, RefusesWhatItCannotRead)
{
    std::vector<std::pair<const char*, std::string>> cases {
        { "no delimiter", "just text" },
        { "cut short", "--B0\nContent-Disposition:form-data;name='PARAM'\n\n{}\n--B0\nContent-Disposition:form-data;name='x'\n\nhalf" },
        { "header without colon", "--B0\nnot a header\n\n{}\n--B0--\n" },
        { "headers without end", "--B0\nContent-Type:x\n--B0--\n" },
    };
    for (const auto& [name, body] : cases)
        EXPECT_FALSE(MultipartBody::parse(body, "B0")) << name;
    EXPECT_FALSE(MultipartBody::parse("--\n", ""));

    // Boundary extraction matches the media type case-insensitively, strips quotes, ignores later
    // parameters, and refuses a 71-character boundary, one over the 70 allowed by RFC 2046.
    EXPECT_EQ(MultipartBody::boundaryFromContentType("multipart/form-data;boundary=0xKhTmLbOuNdArY"), "0xKhTmLbOuNdArY");
    EXPECT_EQ(MultipartBody::boundaryFromContentType("Multipart/Form-Data; boundary=\"a b\"; charset=x"), "a b");
    EXPECT_EQ(MultipartBody::boundaryFromContentType("application/json"), std::nullopt);
    EXPECT_EQ(MultipartBody::boundaryFromContentType("multipart/form-data; boundary=" + std::string(71, 'x')), std::nullopt);
}

// The PARAM part's value attribute wins over its content ("v" over "c"); the content is used when
// there is no value attribute. Without a PARAM part, plain form fields become the parameters.
TEST(RequestParser, UploadTakesTheDictionaryFromTheValueAttributeOrTheContent)
{
    RequestParser parser;
    auto fromValue = parser.parseUpload("multipart/form-data;boundary=B0",
        "\n--B0\nContent-Disposition:form-data;name='PARAM';value='{\"sid\":\"v\"}'\n\n{\"sid\":\"c\"}\n--B0\n");
    auto fromContent = parser.parseUpload("multipart/form-data;boundary=B0",
        "\n--B0\nContent-Disposition:form-data;name='PARAM'\n\n{\"sid\":\"c\"}\n--B0\n");
    auto fields = parser.parseUpload("multipart/form-data;boundary=B0",
        "--B0\r\nContent-Disposition: form-data; name=\"sid\"\r\n\r\nf\r\n--B0--\r\n");
    EXPECT_EQ(std::get<RequestBody>(fromValue).params.text("sid"), "v");
    EXPECT_EQ(std::get<RequestBody>(fromContent).params.text("sid"), "c");
    EXPECT_EQ(std::get<RequestBody>(fields).params.text("sid"), "f");
}

// The result has depth levels: one object plus depth−1 arrays. For example, nested(3) gives
// {"a":[[]]}. depth must be at least 1, or depth−1 wraps around.
std::string nested(std::size_t depth)
{
    return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// The dictionary is placed both in the value attribute and as content. Passing an empty value, as
// the test below does, expects the parser to read the content instead.
std::string uploadWithParam(const std::string& value, const std::string& content)
{
    return "\n--B0\nContent-Disposition:form-data;name='PARAM';value='" + value + "'\n\n" + content + "\n--B0\n";
}

// With maxNesting 8, nested(8) passes and nested(9) fails. A dictionary of 4096+8 bytes exceeds
// maxEnvelopeBytes and must be BodyTooLarge rather than MalformedRequest. The same outcome is
// required on all three paths.
TEST(RequestParser, ThePlainBodysNestingAndSizeLimitsHoldForTheParamPartToo)
{
    service::ParseLimits limits;
    limits.maxEnvelopeBytes = 4096;
    limits.maxNesting = 8;
    RequestParser parser(limits);
    // A string holding 100 '[' and an escaped quote followed by braces; the escaped quote must not
    // end the string, so none of those brackets count as nesting.
    const std::string inString = "{\"a\":\"" + std::string(100, '[') + "\\\"{{\"}";
    struct Case {
        const char* name;
        std::string dictionary;
        std::variant<bool, ErrorCode> outcome;
    };
    const std::vector<Case> cases {
        { "as deep as allowed", nested(8), true },
        { "one level deeper", nested(9), ErrorCode::MalformedRequest },
        { "far deeper", nested(2000), ErrorCode::MalformedRequest },
        { "brackets inside a string", inString, true },
        { "larger than a plain body", "{\"a\":\"" + std::string(4096, 'x') + "\"}", ErrorCode::BodyTooLarge },
    };
    for (const auto& test : cases) {
        const auto plain = parser.parseEnvelope("PARAM=" + test.dictionary);
        const auto inValue = parser.parseUpload("multipart/form-data;boundary=B0", uploadWithParam(test.dictionary, test.dictionary));
        const auto inContent = parser.parseUpload("multipart/form-data;boundary=B0", uploadWithParam("", test.dictionary));
        for (const auto* result : { &plain, &inValue, &inContent }) {
            if (std::holds_alternative<bool>(test.outcome)) {
                EXPECT_TRUE(std::holds_alternative<RequestBody>(*result)) << test.name;
            } else {
                ASSERT_TRUE(std::holds_alternative<ErrorCode>(*result)) << test.name;
                EXPECT_EQ(std::get<ErrorCode>(*result), std::get<ErrorCode>(test.outcome)) << test.name;
            }
        }
    }
}

// A disposition made of thousands of semicolons or quote characters, within maxHeaderBytes, must
// still be accepted. A header longer than maxHeaderBytes, or one with the extra semicolons plus
// seventeen named attributes, must be refused.
TEST(MultipartBody, HeadersAreReadInLinearTimeWithinTheirLimits)
{
    service::MultipartLimits limits;
    // Within the header limit: once quadratic, now one pass.
    const std::string semicolons(limits.maxHeaderBytes - 64, ';');
    const std::string quotes = "form-data;name='PARAM';value='" + std::string(limits.maxHeaderBytes - 64, '\'');
    struct Case {
        const char* name;
        std::string disposition;
        bool accepted;
    };
    const std::vector<Case> cases {
        { "semicolons", "form-data" + semicolons + "name='PARAM'", true },
        { "quotes", quotes, true },
        { "header past its limit", "form-data;name='PARAM';x='" + std::string(limits.maxHeaderBytes, 'x') + "'", false },
        { "too many attributes", "form-data" + std::string(limits.maxAttributes + 1, ';') + [] {
              std::string many;
              for (int index = 0; index < 17; ++index)
                  many += ";a" + std::to_string(index) + "=1";
              return many;
          }(), false },
    };
    for (const auto& test : cases) {
        const auto body = "--B0\nContent-Disposition:" + test.disposition + "\n\n{}\n--B0--\n";
        EXPECT_EQ(MultipartBody::parse(body, "B0").has_value(), test.accepted) << test.name;
    }

    std::string manyParts;
    // The loop runs maxParts+1 times. Cutting at the last "--B0" drops one part, leaving exactly
    // maxParts, which is accepted; the full set is one part too many and is refused.
    for (std::size_t index = 0; index <= limits.maxParts; ++index)
        manyParts += "--B0\nContent-Disposition:form-data;name='f" + std::to_string(index) + "'\n\nx\n";
    EXPECT_TRUE(MultipartBody::parse(manyParts.substr(0, manyParts.rfind("--B0")) + "--B0--\n", "B0"));
    EXPECT_FALSE(MultipartBody::parse(manyParts + "--B0--\n", "B0"));
}

// beginUpload reads only as far as the parameters, leaving pictures empty. finishUpload then reads
// the rest, keeps the picture bytes unchanged and takes the index from the part name "userfile_3".
TEST(RequestParser, AnUploadIsReadUpToItsParametersFirstAndItsPicturesAsTheyArrived)
{
    const std::string bytes = std::string("\xFF\xD8\xFF", 3) + "not a picture";
    const std::string picture = "\n--B0\nContent-Disposition:form-data;name='userfile_3';filename='a.jpg'\n\n" + bytes
        + "\n--B0--\n";
    const std::string body = "\n--B0\nContent-Disposition:form-data;name='PARAM';value='{\"sid\":\"s\"}'\n\n{}\n--B0\n" + picture;
    RequestParser parser;

    const std::string brokenAfterThePicture = body + "--B0\nno colon here\n\n";
    auto begun = parser.beginUpload("multipart/form-data;boundary=B0", brokenAfterThePicture);
    ASSERT_TRUE(std::holds_alternative<service::UploadInProgress>(begun));
    // upload refers into the variant begun, which must outlive it.
    auto& upload = std::get<service::UploadInProgress>(begun);
    EXPECT_EQ(upload.params().text("sid"), "s");
    EXPECT_TRUE(upload.pictures.empty());
    // finishUpload reports BadUpload for the header without a colon that follows the picture. The
    // error comes only at this stage because beginUpload already succeeded.
    RequestBody malformed;
    EXPECT_EQ(parser.finishUpload(upload, malformed), ErrorCode::BadUpload);

    auto whole = std::get<service::UploadInProgress>(parser.beginUpload("multipart/form-data;boundary=B0", body));
    RequestBody read;
    EXPECT_EQ(parser.finishUpload(whole, read), std::nullopt);
    EXPECT_EQ(read.params.text("sid"), "s");
    ASSERT_EQ(read.pictures.size(), 1u);
    EXPECT_EQ(read.pictures[0].index, 3);
    EXPECT_EQ(read.pictures[0].bytes, bytes);
}

}
