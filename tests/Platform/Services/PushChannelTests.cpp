/*
 * Checks the shared PushChannel, where a device token is registered and then a bind is made. The
 * bind's answer comes to the delegate's onMethod on a later run-loop turn, as a Value holding an
 * error code, a user id and a channel id. The answer can be scripted with answerBindWith or
 * withheld with neverAnswerBind, and every call is recorded in calls().
 */
#include "Services/PushChannel.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::PushChannel;
using kit::Value;

class RecordingChannelDelegate : public kit::PushChannelDelegate {
public:
    void onMethod(const std::string& method, const Value& response) override
    {
        reports.push_back({method, response});
    }
    std::vector<std::pair<std::string, Value>> reports;
};

class PushChannelTest : public testing::Test {
protected:
    // The channel is a shared object, so each test installs its own recording delegate before
    // doing anything else.
    void SetUp() override { channel().setDelegate(delegate); }

    PushChannel& channel() { return PushChannel::shared(); }

    void registerAndBind()
    {
        // A 32-byte token of 0x5a bytes; the silent-bind test checks that these same bytes were
        // recorded.
        channel().registerDeviceToken(kit::Bytes(32, 0x5a));
        channel().bindChannel();
    }

    kit::TestEnvironment env;
    kit::ApplicationTestScope scope;
    std::shared_ptr<RecordingChannelDelegate> delegate = std::make_shared<RecordingChannelDelegate>();
};

TEST_F(PushChannelTest, BindAnswersOnTheNextTurnWithTheScriptedResult)
{
    // The scripted code and ids are passed through verbatim, which the checks below compare field
    // by field.
    channel().answerBindWith(30607, "6100000000000000001", "4000000000000000002");
    registerAndBind();
    EXPECT_TRUE(delegate->reports.empty());

    env.runUntilIdle();

    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0].first, PushChannel::kMethodBind);
    const Value& response = delegate->reports[0].second;
    EXPECT_EQ(response[PushChannel::kResponseErrorCodeKey].intValue(), 30607);
    EXPECT_EQ(response[PushChannel::kResponseUserIdKey].stringValue(), "6100000000000000001");
    EXPECT_EQ(response[PushChannel::kResponseChannelIdKey].stringValue(), "4000000000000000002");
}

TEST_F(PushChannelTest, DefaultBindSucceedsWithTheSameIdsEachTime)
{
    registerAndBind();
    channel().bindChannel();
    env.runUntilIdle();

    ASSERT_EQ(delegate->reports.size(), 2u);
    const Value& first = delegate->reports[0].second;
    EXPECT_EQ(first[PushChannel::kResponseErrorCodeKey].intValue(), PushChannel::kErrorCodeNone);
    // The default answer has error code kErrorCodeNone and a 19-character user id, and a second
    // bind gives an identical response.
    EXPECT_EQ(first[PushChannel::kResponseUserIdKey].stringValue().size(), 19u);
    EXPECT_EQ(delegate->reports[1].second, first);
}

TEST_F(PushChannelTest, BindWithoutADeviceTokenFails)
{
    channel().answerBindWith(0, "1", "2");
    // No token is registered first, so even a scripted success answers kErrorCodeNoDeviceToken and
    // leaves out the user id.
    channel().bindChannel();
    env.runUntilIdle();

    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0].second[PushChannel::kResponseErrorCodeKey].intValue(),
              PushChannel::kErrorCodeNoDeviceToken);
    EXPECT_FALSE(delegate->reports[0].second.contains(PushChannel::kResponseUserIdKey));
}

TEST_F(PushChannelTest, ABindThatNeverAnswersStaysSilentButIsRecorded)
{
    channel().neverAnswerBind();
    registerAndBind();
    // A full day of virtual time passes without any answer reaching the delegate.
    env.fastForwardBy(24 * 3600);

    EXPECT_TRUE(delegate->reports.empty());
    // The register and the bind are the last two of the three recorded calls.
    ASSERT_EQ(channel().calls().size(), 3u);
    EXPECT_EQ(channel().calls()[1].method, PushChannel::kMethodRegisterDeviceToken);
    EXPECT_EQ(channel().calls()[1].arguments["token"].dataValue(), kit::Bytes(32, 0x5a));
    EXPECT_EQ(channel().calls()[2].method, PushChannel::kMethodBind);
}

}
