/*
 * Checks that a question whose answer is lost in transit is kept as a pending upload and sent
 * again after the next login. The test signs in and sends a question from a CommentViewController
 * while the server drops the connection. It then makes a new delegate whose login triggers the
 * resend, and compares the two captured bodies field by field through parameter().
 */
#include "AppDelegateFixture.h"

#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/ComposerMode.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/StatusBar.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "Wire/ActionRequest.h"
#include "Wire/RequestToken.h"
#include "support/Wire/LoginReplies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr const char* kModule = "MyCenterUI";
constexpr const char* kMethod = "SubmitQuestion";
constexpr const char* kStoredReply = R"({"flag":1,"message":"ok","body":{"Msg":{"Id":77}}})";

// One field of an upload's "PARAM" part, as its JSON text writes it.
std::string parameter(const std::string& body, const std::string& key)
{
    const std::string name = "\"" + key + "\":";
    const auto at = body.find(name);
    if (at == std::string::npos)
        return {};
    auto start = at + name.size();
    if (start < body.size() && body[start] == '"')
        ++start;
    // Takes the text after "key": up to the next comma, quote or closing brace, skipping one
    // opening quote. For "sid":"abc" the result is abc, for "Id":77 it is 77, and a missing key
    // gives an empty string.
    return body.substr(start, body.find_first_of(",\"}", start) - start);
}

using AppDelegatePendingUploadTest = AppDelegateFixture;

TEST_F(AppDelegatePendingUploadTest, AQuestionWhoseAnswerNeverCameGoesAgainWithItsTokensAfterTheNextLogin)
{
    std::uint32_t drawn = 0;
    // Each draw returns a distinct counted value, so the tokens built from it are the same on
    // every run.
    const auto counting = kit::Random::setSourceForTesting([&drawn] { return ++drawn * 2654435761u; });
    signIn("sid-before");

    // The first run: the question goes and its answer is lost on the way.
    const auto navigation = show(kit::ViewController::create());
    auto composer = CommentViewController::create();
    composer->setCommentType(static_cast<int>(ComposerKind::Question));
    navigation->presentViewController(composer, true);
    touch.wait(1);
    touch.typeText("话费多久到账");
    // The server drops the connection for this send, so its answer never arrives.
    service.replyDroppingConnection(kModule, kMethod);
    touch.tap(composer->sendButton());
    ASSERT_TRUE(waitForRequests(kModule, kMethod));
    ASSERT_TRUE(env.runUntil([&] { return !composer->isSending(); }));
    ASSERT_EQ(ActionRequest::pendingUploads().size(), 1u) << "the question waits for the next launch";
    navigation->dismissViewController(false);
    composer.reset();
    StatusBar::sharedView()->dismiss();

    // The next run logs in and sends the same question again, under the
    // new session with the tokens of the first send.
    service.reply("LoginUI", "Login", LoginReplies::login());
    // This time the resend is answered, after which the pending uploads empty out.
    service.reply(kModule, kMethod, kStoredReply);
    const auto next = makeDelegate();
    next->makeATest();
    waitForLoginsToEnd(next);
    ASSERT_TRUE(waitForRequests(kModule, kMethod, 2));
    ASSERT_TRUE(env.runUntil([] { return ActionRequest::pendingUploads().isNothing(); }));
    EXPECT_TRUE(toastShows(ActionNotice::kResumedText));

    const auto sends = service.requestsFor(kModule, kMethod);
    ASSERT_EQ(sends.size(), 2u);
    const std::string token = parameter(sends[0].body, RequestToken::kKey);
    // The token keeps its length and value across the resend, as does Token_time, while sid moves
    // to the new session everywhere in the body.
    EXPECT_EQ(token.size(), std::size_t(RequestToken::kHexDigits));
    EXPECT_EQ(parameter(sends[1].body, RequestToken::kKey), token);
    EXPECT_EQ(parameter(sends[1].body, "Token_time"), parameter(sends[0].body, "Token_time"));
    EXPECT_EQ(parameter(sends[0].body, "sid"), "sid-before");
    EXPECT_EQ(parameter(sends[1].body, "sid"), MyUserDefault::standardUserDefaults().getSid().stringValue());
    EXPECT_NE(parameter(sends[1].body, "sid"), "sid-before");
    EXPECT_EQ(sends[1].body.find("sid-before"), std::string::npos) << "the content line carries the new session too";
}

}
