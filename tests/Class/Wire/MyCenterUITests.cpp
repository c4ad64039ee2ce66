/*
 * Pins down the MyCenterUI requests and reply readers at the wire level. Each builder test checks
 * the module, the method and the PARAM string that postedBody renders from the request dictionary.
 * Each reader test feeds ServiceReply::parse a table of raw replies and checks what the reader
 * keeps. The question and avatar uploads also compare the whole multipart body byte for byte,
 * including a second JSON copy of the parameters that puts sid first and sends Token_time as text.
 * The SessionStoreFixture base stores the session id before each test, so every expected body
 * carries the same sid.
 */
#include "Wire/MyCenterUI.h"

#include "SessionStoreFixture.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Sent as Token_time: the PARAM dictionary holds it as the JSON number 4242, while the multipart's
// second JSON copy holds it as the string "4242".
constexpr int kToken = 4242;

using MyCenterUITest = SessionStoreFixture;

TEST_F(MyCenterUITest, TheProfileRequestAsItGoesOnTheWire)
{
    // getUserInfo takes no arguments, so the "Id":"0" in the body comes from the builder itself;
    // the expected strings list keys in byte order, capitals before sid.
    const ServiceRequest request = MyCenterUI::getUserInfo();
    EXPECT_EQ(request.module(), "MyCenterUI");
    EXPECT_EQ(request.method(), "GetUserInfo");
    EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"Id":"0","sid":"sid-7f3a"})");
}

TEST_F(MyCenterUITest, TheBalanceOfAProfileReply)
{
    // One raw reply, whether reading it yields any info at all, and the bean balance the info
    // should then carry.
    struct Row {
        std::string reply;
        bool succeeded;
        std::optional<long long> bean;
    };
    // Bean can come as a number or as the string "77", and both read as numbers. A null or missing
    // Bean still gives a successful read with no balance. A failure envelope or a reply that is
    // not JSON gives no info.
    const std::vector<Row> rows = {
        {AwardReplies::userInfo(1234), true, 1234},
        {R"({"flag":1,"body":{"Bean":"77","NickName":"小明"}})", true, 77},
        {R"({"flag":1,"body":{"Bean":null}})", true, std::nullopt},
        {R"({"flag":1})", true, std::nullopt},
        {ServiceReplies::failure(-1), false, std::nullopt},
        {"<html>busy</html>", false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto info = MyCenterUI::readGetUserInfo(ServiceReply::parse(row.reply));
        // ASSERT_EQ returns from the whole test at the first row that disagrees, so later rows go
        // unchecked; SCOPED_TRACE names the reply that stopped it.
        ASSERT_EQ(info.has_value(), row.succeeded);
        if (info) {
            EXPECT_EQ(info->bean, row.bean);
        }
    }
}

TEST_F(MyCenterUITest, AQuestionGoesAsTheExactMultipartBodyForEachSetOfPhotos)
{
    // A readable name, three optional photo slots, and the multipart text those photos should
    // append after the PARAM part.
    struct Row {
        std::string name;
        ComposerUpload::Photos photos;
        std::string photoParts;
    };
    // An empty slot produces no part, and each filled slot produces a part named after its own
    // index. So slot 1 alone gives userfile_1, not userfile_0, and slots 0 and 2 skip the middle
    // name.
    const std::vector<Row> rows = {
        {"no photo", {std::nullopt, std::nullopt, std::nullopt}, ""},
        {"slot 1 only", {std::nullopt, bytesOf("one"), std::nullopt}, photoPart(1, "one")},
        {"slots 0 and 2", {bytesOf("zero"), std::nullopt, bytesOf("two")}, photoPart(0, "zero") + photoPart(2, "two")},
        {"all three",
         {bytesOf("zero"), bytesOf("one"), bytesOf("two")},
         photoPart(0, "zero") + photoPart(1, "one") + photoPart(2, "two")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ServiceRequest request = MyCenterUI::submitQuestion("多久到账?", kToken, row.photos);
        EXPECT_EQ(request.module(), "MyCenterUI");
        EXPECT_EQ(request.method(), "SubmitQuestion");
        ASSERT_TRUE(request.isUpload());
        EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"Opinion":"多久到账?","Token_time":4242,"sid":"sid-7f3a"})");
        // The body opens with a boundary line and a PARAM part whose value='...' holds the PARAM
        // JSON. The second JSON copy and a boundary line follow, then the photo parts are
        // appended. With no photos the body ends right after the PARAM part.
        EXPECT_EQ(textOf(request.uploadBody()),
                  "\n--0xKhTmLbOuNdArY\n"
                  "Content-Disposition:form-data;name='PARAM';"
                  "value='{\"Opinion\":\"多久到账?\",\"Token_time\":4242,\"sid\":\"sid-7f3a\"}'\n\n"
                  "{\"sid\":\"sid-7f3a\",\"Opinion\":\"多久到账?\",\"Token_time\":\"4242\"}"
                  "\n--0xKhTmLbOuNdArY\n" +
                      row.photoParts);
    }
}

TEST_F(MyCenterUITest, QuotesBackslashesAndLineFeedsStayTextInBothForms)
{
    // The typed text holds a double quote, a backslash, single quotes and a real line feed.
    const std::string typed = "他说\"好\"\\路径'a'\n第二行";
    const ServiceRequest request = MyCenterUI::submitQuestion(typed, kToken, {});

    // In the request dictionary the line feed has already become the two characters backslash and
    // n, while the quotes and the backslash stay as typed.
    EXPECT_EQ(request.dictionary()["Opinion"].stringValue(), "他说\"好\"\\路径'a'\\n第二行");
    EXPECT_EQ(textOf(request.uploadBody()),
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='PARAM';"
              "value='{\"Opinion\":\"他说\\\"好\\\"\\\\路径\\u0027a\\u0027\\\\n第二行\",\"Token_time\":4242,"
              "\"sid\":\"sid-7f3a\"}'\n\n"
              "{\"sid\":\"sid-7f3a\",\"Opinion\":\"他说\\\"好\\\"\\\\路径'a'\\n第二行\",\"Token_time\":\"4242\"}"
              "\n--0xKhTmLbOuNdArY\n");
}

TEST_F(MyCenterUITest, TheMessageListAndItsDeleteShareOneMethod)
{
    // The message list asks for a page number with Type "all".
    const ServiceRequest page = MyCenterUI::getMyMsg(3);
    EXPECT_EQ(page.method(), "GetMyMsg");
    EXPECT_EQ(postedBody(page.dictionary()), R"(PARAM={"PageNum":3,"Type":"all","sid":"sid-7f3a"})");

    // Deleting goes through the same GetMyMsg method. It differs only by Type "del" and a Mid key
    // in place of PageNum, so a reader has to tell the two replies apart by Type.
    const ServiceRequest remove = MyCenterUI::deleteMyMsg(42);
    EXPECT_EQ(remove.method(), "GetMyMsg");
    EXPECT_EQ(postedBody(remove.dictionary()), R"(PARAM={"Mid":42,"Type":"del","sid":"sid-7f3a"})");

    // The common questions request carries nothing but the session.
    EXPECT_EQ(postedBody(MyCenterUI::commonQuestion().dictionary()), R"(PARAM={"sid":"sid-7f3a"})");
}

TEST_F(MyCenterUITest, AMessagesPageReadsItsPagesAndTellsANullListFromAList)
{
    // One raw reply, whether it reads as a page, the expected page figures, and the message count,
    // or nullopt when the list itself is null.
    struct Row {
        std::string reply;
        bool read;
        int current;
        int maxPage;
        std::optional<std::size_t> count;
    };
    // CurPage as the string "2" still reads as 2. A null Msg gives a page whose list is absent
    // rather than empty. A missing body, a flag-2 reply and a reply that is not JSON give no page.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"CurPage":"2","MaxPage":3,"Msg":[{"Id":1},{"Id":2}]}})", true, 2, 3, 2},
        {R"({"flag":1,"body":{"CurPage":1,"MaxPage":1,"Msg":null}})", true, 1, 1, std::nullopt},
        {R"({"flag":1})", false, 0, 0, std::nullopt},
        {R"({"flag":2,"message":-1})", false, 0, 0, std::nullopt},
        {"<html>", false, 0, 0, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto page = MyCenterUI::readGetMyMsg(ServiceReply::parse(row.reply));
        ASSERT_EQ(page.has_value(), row.read);
        if (!page)
            continue;
        EXPECT_EQ(page->currentPage, row.current);
        EXPECT_EQ(page->maxPage, row.maxPage);
        // Checks presence first so the size read below never dereferences an absent list.
        ASSERT_EQ(page->messages.has_value(), row.count.has_value());
        if (row.count) {
            EXPECT_EQ(page->messages->size(), *row.count);
        }
    }
}

TEST_F(MyCenterUITest, OnlyADelTypeConfirmsADeleteAndCommonQuestionsReadTheirList)
{
    // Only flag 1 with a body Type of "del" confirms a delete. Type "all", a missing body, flag 2
    // even with "del", and a reply that is not JSON all read as not confirmed.
    EXPECT_TRUE(MyCenterUI::readDeleteConfirmed(ServiceReply::parse(R"({"flag":1,"body":{"Type":"del"}})")));
    for (const char* reply : {R"({"flag":1,"body":{"Type":"all"}})", R"({"flag":1})", R"({"flag":2,"body":{"Type":"del"}})",
                              "not json"}) {
        EXPECT_FALSE(MyCenterUI::readDeleteConfirmed(ServiceReply::parse(reply))) << reply;
    }
    const auto questions = MyCenterUI::readCommonQuestions(
        ServiceReply::parse(R"({"flag":1,"body":{"Question":[{"Title":"t","Content":"c"}]}})"));
    ASSERT_TRUE(questions);
    EXPECT_EQ(questions->size(), 1u);
    // An empty body reads as an empty list of questions, not as a failure; a flag-2 reply gives no
    // list at all.
    EXPECT_EQ(MyCenterUI::readCommonQuestions(ServiceReply::parse(R"({"flag":1,"body":{}})"))->size(), 0u);
    EXPECT_FALSE(MyCenterUI::readCommonQuestions(ServiceReply::parse(R"({"flag":2,"message":-1})")));
}

TEST_F(MyCenterUITest, AnUploadReplyIsAcceptedRefusedFailedOrUnreadable)
{
    struct Row {
        std::string reply;
        ComposerUpload::Outcome outcome;
        std::string code;
    };
    // Flag 1 with a body is Accepted, and flag 1 without one is Refused. Flag 2 is Failed, and its
    // message becomes the code as text whether it came as a number or a string. Flag 3 and a reply
    // that is not JSON are Unreadable with an empty code.
    const std::vector<Row> rows = {
        {R"({"flag":1,"message":"ok","body":{"Msg":{"Id":9}}})", ComposerUpload::Outcome::Accepted, ""},
        {R"({"flag":1,"message":"no"})", ComposerUpload::Outcome::Refused, ""},
        {R"({"flag":2,"message":-30003004})", ComposerUpload::Outcome::Failed, "-30003004"},
        {R"({"flag":2,"message":"-30003003"})", ComposerUpload::Outcome::Failed, "-30003003"},
        {R"({"flag":3})", ComposerUpload::Outcome::Unreadable, ""},
        {"garbage", ComposerUpload::Outcome::Unreadable, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto read = ComposerUpload::read(ServiceReply::parse(row.reply));
        EXPECT_EQ(read.outcome, row.outcome);
        EXPECT_EQ(read.code, row.code);
    }
    // The accepted row's body holds Msg.Id 9, which readSubmittedQuestionId reads out of the body
    // that ComposerUpload::read kept.
    EXPECT_EQ(MyCenterUI::readSubmittedQuestionId(
                  ComposerUpload::read(ServiceReply::parse(rows[0].reply)).body),
              9);
}

// --- The profile: nickname and avatar -----------------------------------

TEST_F(MyCenterUITest, TheProfileReplyGivesWhatTheAccountTabReadsFromTheBody)
{
    // Invite arrives as the string "5" and reads as 5. messageCount comes from MsgNum (3), not
    // from the neighbouring MesNum (0).
    const auto info = MyCenterUI::readGetUserInfo(ServiceReply::parse(
        R"({"flag":1,"body":{"Bean":250,"Invite":"5","MsgNum":3,"MesNum":0,"GetStarsForAppstore":"http://x/appstore"}})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->invite, 5);
    EXPECT_EQ(info->messageCount, 3);
    ASSERT_TRUE(info->appStoreAddress);
    EXPECT_EQ(info->appStoreAddress->stringValue(), "http://x/appstore");

    // A body holding only a null Invite still reads: the counts fall back to 0 and there is no
    // store address.
    const auto bare = MyCenterUI::readGetUserInfo(ServiceReply::parse(R"({"flag":1,"body":{"Invite":null}})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->invite, 0);
    EXPECT_EQ(bare->messageCount, 0);
    EXPECT_FALSE(bare->appStoreAddress);
}

TEST_F(MyCenterUITest, TheNicknameGoesAsTyped)
{
    // The nickname goes into Nick unchanged, mixed scripts included.
    const ServiceRequest request = MyCenterUI::setNick("小明abc");
    EXPECT_EQ(request.module(), "MyCenterUI");
    EXPECT_EQ(request.method(), "SetNick");
    EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"Nick":"小明abc","sid":"sid-7f3a"})");
}

TEST_F(MyCenterUITest, TheNicknameReplyIsSetRefusedOrUnreadable)
{
    using Outcome = MyCenterUI::NickReply::Outcome;
    struct Row {
        std::string reply;
        Outcome outcome;
        int beans;
        int code;
        int state;
    };
    // On flag 1 the message is the bean count: 20, or 0 when absent. On flag 2 the message becomes
    // the code, whether number or string, and State comes from the body when present. Flag 0 and a
    // reply that is not JSON are Unreadable, with all figures 0.
    const std::vector<Row> rows = {
        {R"({"flag":1,"message":20,"body":{}})", Outcome::Set, 20, 0, 0},
        {R"({"flag":1,"body":{}})", Outcome::Set, 0, 0, 0},
        {R"({"flag":2,"message":-10008002})", Outcome::Refused, 0, -10008002, 0},
        {R"({"flag":2,"message":"-10008004"})", Outcome::Refused, 0, -10008004, 0},
        {R"({"flag":2,"message":-1,"body":{"State":3}})", Outcome::Refused, 0, -1, 3},
        {R"({"flag":0})", Outcome::Unreadable, 0, 0, 0},
        {"<html>", Outcome::Unreadable, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto read = MyCenterUI::readSetNick(ServiceReply::parse(row.reply));
        EXPECT_EQ(read.outcome, row.outcome);
        EXPECT_EQ(read.beans, row.beans);
        EXPECT_EQ(read.code, row.code);
        EXPECT_EQ(read.state, row.state);
    }
}

TEST_F(MyCenterUITest, AQuestionKeptAsAValueIsTheSameUploadAndTakesATokenAndANewSession)
{
    // Brace-initialising Photos with one value fills slot 0 only, which is why the expected body
    // appends photoPart(0, "jpeg").
    const ServiceRequest question = MyCenterUI::submitQuestion("多久到账?", kToken, {bytesOf("jpeg")});
    // stored() turns the request into a kit::Value and fromStored rebuilds it with the same upload
    // body and address; a plain string value is turned down below.
    const auto restored = ServiceRequest::fromStored(question.stored());
    ASSERT_TRUE(restored);
    EXPECT_EQ(textOf(restored->uploadBody()), textOf(question.uploadBody()));
    EXPECT_EQ(restored->address(), question.address());
    EXPECT_FALSE(ServiceRequest::fromStored(kit::Value("not a request")));

    // Both calls chain on the restored copy, adding a RequestToken parameter and replacing the
    // session.
    const ServiceRequest resent = restored->withParameter("RequestToken", "abc").withSession("sid-next");
    // RequestToken and the new sid appear in the PARAM dictionary and in value='...'. The second
    // JSON copy carries only sid, Opinion and Token_time, so the new sid shows there but
    // RequestToken does not.
    EXPECT_EQ(postedBody(resent.dictionary()),
              R"(PARAM={"Opinion":"多久到账?","RequestToken":"abc","Token_time":4242,"sid":"sid-next"})");
    EXPECT_EQ(textOf(resent.uploadBody()),
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='PARAM';value='{\"Opinion\":\"多久到账?\",\"RequestToken\":"
              "\"abc\",\"Token_time\":4242,\"sid\":\"sid-next\"}'\n\n"
              "{\"sid\":\"sid-next\",\"Opinion\":\"多久到账?\",\"Token_time\":\"4242\"}"
              "\n--0xKhTmLbOuNdArY\n" +
                  photoPart(0, "jpeg"));
}

TEST_F(MyCenterUITest, TheAvatarGoesAsTheExactMultipartBody)
{
    // The bytes include non-text values so the test sees the image pass through unaltered.
    const ServiceRequest request = MyCenterUI::changePic(bytesOf("\xFF\xD8jpeg\xFF\xD9"));
    EXPECT_EQ(request.module(), "MyCenterUI");
    EXPECT_EQ(request.method(), "ChangePic");
    ASSERT_TRUE(request.isUpload());
    EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"sid":"sid-7f3a"})");
    // Unlike question photos, the avatar part is named userfile0 with no underscore. It follows
    // the already-closed PARAM part and ends with the dashed closing boundary.
    EXPECT_EQ(textOf(request.uploadBody()),
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='PARAM';value='{\"sid\":\"sid-7f3a\"}'\n\n"
              "{\"sid\":\"sid-7f3a\"}"
              "\n--0xKhTmLbOuNdArY\n"
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='userfile0';filename='userfile.jpg'\n"
              "Content-Type:image/jpg\n\n"
              "\xFF\xD8jpeg\xFF\xD9"
              "\n--0xKhTmLbOuNdArY--\n");
}

TEST_F(MyCenterUITest, TheAvatarReplyIsDoneWithItsBeansRefusedOrUnknown)
{
    struct Row {
        std::string reply;
        ActionOutcome outcome;
        std::optional<int> beans;
        int code;
    };
    // With flag 1, the message is read as beans, whether a number, 0 or the string "5". With flag
    // 2, given as a number or a string, the reply is Refused with the code and no beans. Flag 0, a
    // missing flag, a JSON list or text that is not JSON all read as Unknown with no beans and
    // code 0.
    const std::vector<Row> rows = {
        {R"({"flag":1,"message":20,"body":{}})", ActionOutcome::Done, 20, 0},
        {R"({"flag":1,"message":0})", ActionOutcome::Done, 0, 0},
        {R"({"flag":1,"message":"5"})", ActionOutcome::Done, 5, 0},
        {R"({"flag":2,"message":-1010})", ActionOutcome::Refused, std::nullopt, -1010},
        {R"({"flag":"2","message":"-1011"})", ActionOutcome::Refused, std::nullopt, -1011},
        {R"({"flag":0,"message":20})", ActionOutcome::Unknown, std::nullopt, 0},
        {R"({"message":20})", ActionOutcome::Unknown, std::nullopt, 0},
        {R"([1,2])", ActionOutcome::Unknown, std::nullopt, 0},
        {"not json", ActionOutcome::Unknown, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto answer = MyCenterUI::readChangePic(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.result, row.beans);
        EXPECT_EQ(answer.code, row.code);
    }
}

}

