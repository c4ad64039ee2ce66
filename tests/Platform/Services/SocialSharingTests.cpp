/*
 * Checks the shared SocialSharing object. It covers the per-platform connections and their keys,
 * and the handling of callback URLs, which is done only for schemes of connected platforms. It
 * covers share(), which reports Begin and then a scripted end state on later run-loop turns. It
 * also covers the share sheet's model, where choosing or dismissing closes the sheet. The fixture
 * connects all six platforms and records every (platform, state) report in order.
 */
#include "Services/SocialSharing.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::SharePlatform;
using kit::ShareState;
using kit::SocialSharing;

class SocialSharingTest : public testing::Test {
protected:
    SocialSharing& sharing() { return SocialSharing::shared(); }

    // Connects the six platforms in the order that connectedPlatforms is expected to list them.
    void connectAll()
    {
        sharing().registerApp("0123456789ab");
        sharing().connectSinaWeibo("1234567890", "0123456789abcdef0123456789abcdef", "http://example.com");
        sharing().connectTencentWeibo("801234567", "fedcba9876543210fedcba9876543210", "http://example.com");
        sharing().connectWeChatSession("wx0123456789abcdef");
        sharing().connectWeChatTimeline("wx0123456789abcdef");
        sharing().connectQQ("100000001");
        sharing().connectQZone("100000001", "00112233445566778899aabbccddeeff");
    }

    SocialSharing::ResultHandler recorder()
    {
        return [this](SharePlatform platform, ShareState state) { results.push_back({platform, state}); };
    }

    kit::TestEnvironment env;
    kit::ApplicationTestScope scope;
    std::vector<std::pair<SharePlatform, ShareState>> results;
};

TEST_F(SocialSharingTest, OpenURLIsHandledOnlyForTheSchemesOfConnectedPlatforms)
{
    // Before any connection, even a matching-looking scheme is not handled.
    EXPECT_FALSE(sharing().handleOpenURL("wb1234567890://response")) << "before connecting";
    connectAll();
    struct Case {
        const char* url;
        bool handled;
    };
    // Handled: the Weibo app keys after wb, matched with any case, the WeChat app id as the
    // scheme, tencent followed by the QQ app key, and one QQ-prefixed scheme. Not handled: unknown
    // keys, generic schemes, a different QQ id, a malformed string and the empty string.
    const std::vector<Case> cases = {
        {"wb1234567890://response?id=1", true},
        {"WB1234567890://response", true},
        {"wb801234567://response", true},
        {"wx0123456789abcdef://platformId=wechat", true},
        {"tencent100000001://qzapp", true},
        {"QQ05F5E101://response", true},
        {"wb999://response", false},
        {"weixin://", false},
        {"http://example.com", false},
        {"tencent100000002://qzapp", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The second argument names the source application, which does not change any of these
        // answers.
        EXPECT_EQ(sharing().handleOpenURL(c.url, "com.example.other"), c.handled);
    }
    // Each handleOpenURL attempt is recorded as a call.
    EXPECT_EQ(sharing().calls().back().method, SocialSharing::kMethodHandleOpenURL);
}

TEST_F(SocialSharingTest, ConnectionsKeepTheirKeysInOrder)
{
    connectAll();
    EXPECT_EQ(sharing().connectedPlatforms(),
              (std::vector<SharePlatform>{SharePlatform::SinaWeibo, SharePlatform::TencentWeibo,
                                          SharePlatform::WeChatSession, SharePlatform::WeChatTimeline,
                                          SharePlatform::QQ, SharePlatform::QZone}));
    auto qzone = sharing().connection(SharePlatform::QZone);
    ASSERT_TRUE(qzone);
    EXPECT_EQ(qzone->appKey, "100000001");
    // QZone keeps both its app key and its secret as given to connectQZone.
    EXPECT_EQ(qzone->appSecret, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(sharing().connection(SharePlatform::SinaWeibo)->redirectURL, "http://example.com");
}

TEST_F(SocialSharingTest, ShareReportsBeginThenTheScriptedStateOnLaterTurns)
{
    connectAll();
    // Only QQ is scripted to end in Cancel, so Sina Weibo ends in the default Success.
    sharing().setShareResult(SharePlatform::QQ, ShareState::Cancel);
    kit::ShareContent content;
    content.text = "分享 zoMarvik";

    sharing().share(SharePlatform::QQ, content, kit::Value::dictionary(), recorder());
    // Begin is not delivered during share() itself but on a later run-loop turn.
    EXPECT_TRUE(results.empty());
    env.runUntilIdle();
    sharing().share(SharePlatform::SinaWeibo, content, {}, recorder());
    env.runUntilIdle();

    EXPECT_EQ(results, (std::vector<std::pair<SharePlatform, ShareState>>{
                           {SharePlatform::QQ, ShareState::Begin},
                           {SharePlatform::QQ, ShareState::Cancel},
                           {SharePlatform::SinaWeibo, ShareState::Begin},
                           {SharePlatform::SinaWeibo, ShareState::Success},
                       }));
    // The shared content is recorded as a nested value, so the text can be read back through
    // content/text.
    EXPECT_EQ(sharing().calls().back().arguments["content"]["text"].stringValue(), "分享 zoMarvik");
}

TEST_F(SocialSharingTest, ShareToAPlatformNotConnectedFails)
{
    sharing().connectQQ("100000001");
    // WeChatTimeline was never connected, so the share still reports Begin first and then Fail,
    // which makes two results.
    sharing().share(SharePlatform::WeChatTimeline, {}, {}, recorder());
    env.runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].second, ShareState::Fail);
}

TEST_F(SocialSharingTest, SheetWithoutItemsOffersTheConnectedPlatforms)
{
    connectAll();
    // Without a platform the scripted result applies to every share.
    sharing().setShareResult(ShareState::Fail);
    sharing().showShareSheet({}, {}, {}, recorder());
    ASSERT_TRUE(sharing().isShareSheetShowing());
    // With no items the sheet offers the six connected platforms in connection order, so index 2
    // is WeChatSession.
    ASSERT_EQ(sharing().shareSheetItems().size(), 6u);

    sharing().chooseShareSheetItem(2);
    env.runUntilIdle();

    EXPECT_FALSE(sharing().isShareSheetShowing());
    EXPECT_EQ(results, (std::vector<std::pair<SharePlatform, ShareState>>{
                           {SharePlatform::WeChatSession, ShareState::Begin},
                           {SharePlatform::WeChatSession, ShareState::Fail},
                       }));
}

TEST_F(SocialSharingTest, SheetItemsRunTheirOwnActionAndDismissingSharesNothing)
{
    connectAll();
    std::vector<std::string> chosen;
    std::vector<SocialSharing::SheetItem> items = {
        {SharePlatform::QZone, "+5", "qzone", [&] { chosen.push_back("qzone"); }},
        {SharePlatform::QQ, "已分享", "qq", [&] { chosen.push_back("qq"); }},
    };
    sharing().showShareSheet(items, {}, {}, recorder());
    EXPECT_EQ(sharing().shareSheetItems()[1].title, "已分享");
    // The first choice closes the sheet, so the second choice is ignored and its action never
    // runs.
    sharing().chooseShareSheetItem(1);
    sharing().chooseShareSheetItem(0);
    EXPECT_EQ(chosen, std::vector<std::string>{"qq"}) << "the sheet closed after the first choice";

    sharing().showShareSheet({}, {}, {}, recorder());
    // Dismissing shares nothing, so no Begin or end state is ever reported.
    sharing().dismissShareSheet();
    env.runUntilIdle();
    EXPECT_TRUE(results.empty());
}

}
