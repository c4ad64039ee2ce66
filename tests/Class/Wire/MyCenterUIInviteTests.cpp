/*
 * Checks MyCenterUI's invitation requests and the reader for GetInviteInfo replies. The request
 * table compares each builder's posted dictionary. The reply tests feed parsed replies to
 * readGetInviteInfo and compare the methods, the link taken from them and the friend statistics.
 */
#include "SessionStoreFixture.h"
#include "Wire/MyCenterUI.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using MyCenterUIInviteTest = SessionStoreFixture;

TEST_F(MyCenterUIInviteTest, TheInvitationRequestsAsTheyGoOnTheWire)
{
    struct Row {
        ServiceRequest request;
        std::string method;
        std::string body;
    };
    // A share type of nullopt leaves the Type key out rather than sending it empty.
    const std::vector<Row> rows{
        {MyCenterUI::getInviteInfo(), "GetInviteInfo", R"(PARAM={"sid":"sid-7f3a"})"},
        {MyCenterUI::setInviteShare("weixinfriend", 1, 4294), "SetInviteShare",
         R"(PARAM={"ShareState":1,"Type":"weixinfriend","arcNum":4294,"sid":"sid-7f3a"})"},
        {MyCenterUI::setInviteShare(std::nullopt, 0, 0), "SetInviteShare",
         R"(PARAM={"ShareState":0,"arcNum":0,"sid":"sid-7f3a"})"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.request.module(), "MyCenterUI");
        EXPECT_EQ(row.request.method(), row.method);
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(MyCenterUIInviteTest, AnInvitationReplyReadsItsMethodsAndStatistics)
{
    // Of the four Method entries the plain string is dropped, leaving three. An Output of 3 reads
    // as the text "3", and a missing Pic or Url is nullopt.
    const auto info = MyCenterUI::readGetInviteInfo(ServiceReply::parse(
        R"({"flag":1,"body":{"Info":"邀请<red>1<red>位","Method":[)"
        R"({"Output":"一","Pic":"http://p/1.png","Url":"http://site/?code=M1"},)"
        R"({"Output":"二","Url":"http://site/2"},"not a method",{"Output":3}],)"
        R"("FriendNum":"12","FriendGold":150,"YGold":200,"TGold":null}})"));

    ASSERT_TRUE(info);
    EXPECT_EQ(info->info, "邀请<red>1<red>位");
    ASSERT_EQ(info->methods.size(), 3u);
    EXPECT_EQ(info->methods[0].pic, "http://p/1.png");
    EXPECT_EQ(info->methods[1].pic, std::nullopt);
    EXPECT_EQ(info->methods[2].output, "3");
    EXPECT_EQ(info->methods[2].url, std::nullopt);
    // The link is the first method's Url.
    EXPECT_EQ(info->codeUrl, "http://site/?code=M1");
    // Figures accept digit text, so "12" becomes 12, and a null TGold becomes 0.
    EXPECT_EQ(info->friendNum, 12);
    EXPECT_EQ(info->friendGold, 150);
    EXPECT_EQ(info->yGold, 200);
    EXPECT_EQ(info->tGold, 0);
}

TEST_F(MyCenterUIInviteTest, TheLinkComesOnlyFromAFirstMethodThatHasOne)
{
    struct Row {
        std::string reply;
        bool read;
        std::optional<std::string> codeUrl;
    };
    // The link needs the first method to have a Url, so a later method's Url is never used. An
    // empty or non-list Method and a missing body still read, with no link; a failure or non-JSON
    // text gives nothing.
    const std::vector<Row> rows{
        {R"({"flag":1,"body":{"Method":[]}})", true, std::nullopt},
        {R"({"flag":1,"body":{"Method":[{"Output":"a"},{"Url":"http://b"}]}})", true, std::nullopt},
        {R"({"flag":1,"body":{"Method":"none"}})", true, std::nullopt},
        {R"({"flag":1})", true, std::nullopt},
        {ServiceReplies::failure(-1), false, std::nullopt},
        {"<html>busy</html>", false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto info = MyCenterUI::readGetInviteInfo(ServiceReply::parse(row.reply));
        ASSERT_EQ(info.has_value(), row.read);
        if (info) {
            EXPECT_EQ(info->codeUrl, row.codeUrl);
        }
    }
}

}
