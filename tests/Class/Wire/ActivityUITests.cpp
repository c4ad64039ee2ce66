/*
 * Checks how ActivityUI builds comment and show-off posts and reads their replies, comparing each
 * request's module, method, posted dictionary and multipart upload text byte for byte. photoRows
 * supplies the photo sets, and each posting test loops over them under SCOPED_TRACE so a failure
 * names its row. The expected sid is never passed to the calls, so it reaches them through
 * SessionStoreFixture.
 */
#include "Wire/ActivityUI.h"

#include "SessionStoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Token time given to every post; it appears as the number 17 in the dictionary and header value,
// and as the text "17" in the comment's trailing JSON.
constexpr int kToken = 17;

// One photo case: the three optional slots handed to the post, and the multipart parts expected
// after the closing boundary, in slot order, with empty slots adding nothing.
struct PhotoRow {
    std::string name;
    ComposerUpload::Photos photos;
    std::string photoParts;
};

// Four cases from no photo to all three slots; for example slots 0 and 2 expect photoPart(0,
// "zero") followed by photoPart(2, "two"), with nothing for slot 1.
std::vector<PhotoRow> photoRows()
{
    const auto bytesOf = SessionStoreFixture::bytesOf;
    const auto photoPart = SessionStoreFixture::photoPart;
    return {
        {"no photo", {}, ""},
        {"slot 1 only", {std::nullopt, bytesOf("one"), std::nullopt}, photoPart(1, "one")},
        {"slots 0 and 2", {bytesOf("zero"), std::nullopt, bytesOf("two")}, photoPart(0, "zero") + photoPart(2, "two")},
        {"all three",
         {bytesOf("zero"), bytesOf("one"), bytesOf("two")},
         photoPart(0, "zero") + photoPart(1, "one") + photoPart(2, "two")},
    };
}

using ActivityUITest = SessionStoreFixture;

TEST_F(ActivityUITest, ACommentGoesAsTheExactMultipartBodyForEachSetOfPhotos)
{
    for (const auto& row : photoRows()) {
        SCOPED_TRACE(row.name);
        // The content holds a real newline between the two words, and the expectations below check
        // how it is escaped.
        const ServiceRequest request = ActivityUI::postCommit("12", "好活动\n赞", kToken, row.photos);
        EXPECT_EQ(request.module(), "ActivityUI");
        EXPECT_EQ(request.method(), "PostCommit");
        // Keys come out in alphabetical order, and Token_time is a number here.
        EXPECT_EQ(postedBody(request.dictionary()),
                  R"(PARAM={"AId":"12","Content":"好活动\\n赞","Token_time":17,"sid":"sid-7f3a"})");
        // The upload is a boundary, a form-data header whose single-quoted value repeats the PARAM
        // JSON, a blank line, then a second JSON with sid first and Token_time as text, another
        // boundary, and the photo parts.
        EXPECT_EQ(textOf(request.uploadBody()),
                  "\n--0xKhTmLbOuNdArY\n"
                  "Content-Disposition:form-data;name='PARAM';"
                  "value='{\"AId\":\"12\",\"Content\":\"好活动\\\\n赞\",\"Token_time\":17,\"sid\":\"sid-7f3a\"}'\n\n"
                  "{\"sid\":\"sid-7f3a\",\"Content\":\"好活动\\n赞\",\"AId\":\"12\",\"Token_time\":\"17\"}"
                  "\n--0xKhTmLbOuNdArY\n" +
                      row.photoParts);
    }
}

TEST_F(ActivityUITest, AShowOffPostOfAbcCarriesExactlyTheSidAndTheContent)
{
    for (const auto& row : photoRows()) {
        SCOPED_TRACE(row.name);
        // A show-off post has no activity id, and its trailing JSON carries only sid and Content,
        // without Token_time.
        const ServiceRequest request = ActivityUI::postShowOrder("abc", kToken, row.photos);
        EXPECT_EQ(request.method(), "PostShowOrder");
        EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"Content":"abc","Token_time":17,"sid":"sid-7f3a"})");
        EXPECT_EQ(textOf(request.uploadBody()),
                  "\n--0xKhTmLbOuNdArY\n"
                  "Content-Disposition:form-data;name='PARAM';"
                  "value='{\"Content\":\"abc\",\"Token_time\":17,\"sid\":\"sid-7f3a\"}'\n\n"
                  "{\"sid\":\"sid-7f3a\",\"Content\":\"abc\"}"
                  "\n--0xKhTmLbOuNdArY\n" +
                      row.photoParts);
    }
}

TEST_F(ActivityUITest, ATypedQuoteOrBackslashCannotBreakTheHeaderOrTheContent)
{
    const std::string typed = "a\"b\\c'd\te";
    const ServiceRequest request = ActivityUI::postShowOrder(typed, kToken, {});
    EXPECT_EQ(textOf(request.uploadBody()),
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='PARAM';"
              "value='{\"Content\":\"a\\\"b\\\\c\\u0027d\\te\",\"Token_time\":17,\"sid\":\"sid-7f3a\"}'\n\n"
              "{\"sid\":\"sid-7f3a\",\"Content\":\"a\\\"b\\\\c'd\\te\"}"
              "\n--0xKhTmLbOuNdArY\n");
}

TEST_F(ActivityUITest, TheRepliesGiveTheBeansAndTheNewItemsId)
{
    // One reply gives both readings: the beans come from body.Msg.message, here the text "5" read
    // as 5, and the new item's id is the body's id value as given.
    const auto body = ServiceReply::parse(R"({"flag":1,"message":"ok","body":{"id":"88","Msg":{"message":"5"}}})").body();
    EXPECT_EQ(ActivityUI::readCommentBeans(body), 5);
    EXPECT_EQ(ActivityUI::readNewItemId(body), kit::Value("88"));
    // A body without Msg reads as zero beans.
    EXPECT_EQ(ActivityUI::readCommentBeans(kit::Value::dictionary()), 0);
}

}
