/*
 * Drives CommentViewController, the composer for questions, activity comments and show-off posts,
 * through a ScreenTest. The composer is presented over an Opener that records what it hands back
 * through reloadView, fed typed text, keyboard presses and album or camera photos, and answered by
 * the scripted service. Each test sends, waits for the recorded request and for isSending to
 * clear, then reads the multipart upload, the status bar toast, the stored ask entry and whether
 * the composer is still presented. The fixture signs in and sets a nickname and user id first, and
 * releases held replies when it ends.
 */
#include "Community/CommentViewController.h"

#include "Base/MyUserDefault.h"
#include "Community/CommentRateNotice.h"
#include "Device/Camera.h"
#include "Device/PhotoLibrary.h"
#include "Graphics/BitmapContext.h"
#include "Presentation/LoadingView.h"
#include "Presentation/PhotoSourceSheet.h"
#include "Presentation/StatusBar.h"
#include "UI/ActionSheet.h"
#include "UI/AlertView.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/RequestToken.h"
#include "support/Application/ScreenPixels.h"
#include "support/Application/ScreenTest.h"
#include "support/Upload.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The screen that opened the composer, as the activity detail or the board.
class Opener : public kit::ViewController, public ReloadViewDelegate {
public:
    // Each item passed to reloadView, in call order; tests check its count and fields.
    std::vector<kit::Value> items;
    void reloadView(const kit::Value& item) override { items.push_back(item); }
};

// A solid image at scale 1, so its pixel size equals the width and height passed.
std::shared_ptr<const kit::Image> photo(double width, double height, kit::Color color)
{
    kit::BitmapContext context({width, height}, 1);
    context.fillRect({0, 0, width, height}, color);
    return context.makeImage();
}

class CommentViewControllerTest : public ScreenTest {
protected:
    CommentViewControllerTest()
    {
        // A known sid, so the upload's JSON content can be compared as exact text.
        signIn("sid-9");
        MyUserDefault::standardUserDefaults().setUserNickname("小鱼");
        MyUserDefault::standardUserDefaults().setUserId(kit::Value("31"));
    }

    // Releases any reply still held, so no request is left waiting once the fixture is destroyed.
    ~CommentViewControllerTest() override { service.releaseAll(); }

    // Only a comment gets topic id 12, which comes back as AId. A question gets no delegate, so
    // only comments and posts reach Opener.
    std::shared_ptr<CommentViewController> open(ComposerKind kind)
    {
        auto composer = CommentViewController::create();
        composer->setCommentType(static_cast<int>(kind));
        if (kind == ComposerKind::Comment)
            composer->setTopicId("12");
        if (kind != ComposerKind::Question)
            composer->setDelegate(opener);
        composer->setShowGoldOne(50);
        composer->setShowGoldTwo(20);
        navigation->presentViewController(composer, true);
        // Lets the animated presentation finish before the test touches the composer.
        touch.wait(1);
        return composer;
    }

    bool isOpen(const std::shared_ptr<CommentViewController>& composer) const
    {
        return navigation->presentedViewController() == composer;
    }

    // Fills a slot from the album with the newest photo.
    void pickFromAlbum(const std::shared_ptr<CommentViewController>& composer, int slot)
    {
        // The photo button opens the source sheet; asset 0 is the single photo each of these tests
        // adds to the album.
        touch.tap(composer->photoButton(slot));
        ASSERT_TRUE(tapSheetButton(PhotoSourceSheet::kAlbumTitle));
        touch.wait(1);
        const auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(composer->presentedViewController());
        ASSERT_TRUE(picker);
        picker->pickAssetAt(0);
        touch.wait(1);
    }

    bool tapSheetButton(const std::string& title)
    {
        // Only the topmost visible sheet is searched. Returns false when no sheet is showing or it
        // has no button with this title, so callers can ASSERT on the result.
        const auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty())
            return false;
        const auto& sheet = sheets.back();
        for (int index = 0; index < sheet->numberOfButtons(); ++index) {
            if (sheet->buttonTitleAtIndex(index) == title)
                return touch.tapAlertButton(title);
        }
        return false;
    }

    void send(const std::shared_ptr<CommentViewController>& composer)
    {
        touch.tap(composer->sendButton());
    }

    std::vector<ScriptedServer::RecordedRequest> uploads(const char* module, const char* method) const
    {
        return service.requestsFor(module, method);
    }

    bool waitUntilAnswered(const std::shared_ptr<CommentViewController>& composer)
    {
        // True once isSending turns false within the runUntil limit, false if the composer is
        // still sending.
        return env.runUntil([&] { return !composer->isSending(); }, 20);
    }

    static std::string toast()
    {
        const auto bar = StatusBar::sharedView();
        // Empty text while the status bar is hidden, so a test expecting no toast compares against
        // the empty string.
        return bar->isShowing() ? bar->stringLabel()->text() : "";
    }


    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    // Shown once per test with opener at the root; open presents each composer from this
    // navigation controller.
    std::shared_ptr<kit::NavigationController> navigation = show(opener);
};

TEST_F(CommentViewControllerTest, AQuestionWithTwoPhotosIsSentAndStoredForTheMessageCentre)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(640, 480, kit::Color::red()), "PNG", 1));
    // The reply is scripted before opening, so it is waiting when the send goes out.
    service.reply("MyCenterUI", "SubmitQuestion", R"({"flag":1,"message":"ok","body":{"Msg":{"Id":77}}})");
    const auto composer = open(ComposerKind::Question);
    EXPECT_TRUE(composer->textView()->isFirstResponder());
    EXPECT_TRUE(labelShowing("提问内容"));
    EXPECT_EQ(composer->placeholderLabel()->text(), "请输入提问内容");

    // In a question the return key closes the keyboard instead of adding a line, so the newline is
    // pasted after focusing the text view again.
    touch.typeText("话费");
    EXPECT_EQ(composer->placeholderLabel()->text(), "");
    touch.pressReturnKey();
    EXPECT_EQ(composer->textView()->text(), "话费") << "the return key closes the keyboard in a question";
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    composer->textView()->becomeFirstResponder();
    touch.paste("\n多久到账\"?\"");
    pickFromAlbum(composer, 0);
    // Slots 0 and 2 are filled and slot 1 left empty, so the file names show which slots were
    // sent.
    pickFromAlbum(composer, 2);
    ASSERT_EQ(composer->slots().filledCount(), 2);

    send(composer);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SubmitQuestion"));
    ASSERT_TRUE(waitUntilAnswered(composer));
    const auto request = uploads("MyCenterUI", "SubmitQuestion").at(0);
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data;boundary=0xKhTmLbOuNdArY");
    const Upload sent = readUpload(request.body);
    // The form field carries the newline as backslash-n and the quotes as typed; the content field
    // carries the same text as JSON with escaped quotes, beside the sid and Token_time.
    EXPECT_EQ(sent.parameters["Opinion"].stringValue(), "话费\\n多久到账\"?\"");
    // Token_time is made at send time, so it is read back from the upload and must appear in the
    // content as a string.
    const int token = sent.parameters["Token_time"].intValue();
    EXPECT_EQ(sent.content, "{\"sid\":\"sid-9\",\"Opinion\":\"话费\\n多久到账\\\"?\\\"\",\"Token_time\":\"" +
                                std::to_string(token) + "\"}");
    // File parts are named by slot index, not by position, so the empty slot 1 leaves a gap.
    EXPECT_EQ(sent.fileNames(), (std::vector<std::string>{"userfile_0", "userfile_2"}));

    EXPECT_EQ(toast(), "提问成功");
    const kit::Value entry = MyUserDefault::standardUserDefaults().getuserAskStr();
    // The stored ask entry puts one image marker per sent photo before the text and takes its Id
    // from the reply's body.Msg.Id.
    EXPECT_EQ(entry["Msg"].stringValue(), "[图片][图片]话费\\n多久到账\"?\"");
    EXPECT_EQ(entry["Id"].intValue(), 77);
    EXPECT_EQ(entry["Type"], kit::Value("2"));
    EXPECT_EQ(entry["Status"], kit::Value("1"));
    touch.wait(1);
    EXPECT_FALSE(isOpen(composer));
}

TEST_F(CommentViewControllerTest, TheSendButtonIgnoresTapsWhileASendIsUnderWay)
{
    // The held reply keeps the send under way until release, so the two extra taps land while
    // isSending is true.
    const auto hold = service.replyHeld("ActivityUI", "PostCommit",
                                        R"({"flag":1,"message":"ok","body":{"id":"501","Msg":{"message":5}}})");
    const auto composer = open(ComposerKind::Comment);
    touch.typeText("活动很好玩");
    send(composer);
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostCommit"));
    EXPECT_TRUE(composer->isSending());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    send(composer);
    send(composer);
    hold->release();
    ASSERT_TRUE(waitUntilAnswered(composer));
    touch.wait(1);
    // Three taps produce one request.
    EXPECT_EQ(uploads("ActivityUI", "PostCommit").size(), 1u);
    EXPECT_EQ(readUpload(uploads("ActivityUI", "PostCommit")[0].body).parameters["AId"], kit::Value("12"));

    EXPECT_EQ(StatusBar::sharedView()->coinLabel()->text(), "+5");
    ASSERT_EQ(opener->items.size(), 1u);
    const kit::Value& comment = opener->items[0];
    // The comment handed back has exactly seven keys, built from the reply's id and the signed-in
    // user's nickname and id; the user has no avatar address and no photos were sent.
    EXPECT_EQ(comment.keys().size(), 7u);
    EXPECT_EQ(comment["Id"], kit::Value("501"));
    EXPECT_EQ(comment["Content"].stringValue(), "活动很好玩");
    EXPECT_EQ(comment["UserNickName"].stringValue(), "小鱼");
    EXPECT_EQ(comment["UserId"], kit::Value("31"));
    EXPECT_EQ(comment["UserPic"].stringValue(), "");
    EXPECT_EQ(comment["Pic"].size(), 0u);
    // After a successful comment, topicId holds the new comment's id from the reply.
    EXPECT_EQ(composer->topicId(), "501");
    EXPECT_FALSE(isOpen(composer));
}

TEST_F(CommentViewControllerTest, RefusalsAndFailuresKeepTheScreenWithItsText)
{
    struct Row {
        std::string reply;
        std::string toast;
    };
    // Message codes are read whether they come as text or as a number. An unknown code or an
    // unknown flag shows no toast, and flag 1 with no body shows the comment failure text.
    const std::vector<Row> rows = {
        {R"({"flag":2,"message":"-30003004"})", "图片尺寸太大"},
        {R"({"flag":2,"message":-30003003})", "内容不能为空"},
        {R"({"flag":2,"message":-1})", ""},
        {R"({"flag":1,"message":"busy"})", "评论失败"},
        {R"({"flag":5})", ""},
    };
    const auto composer = open(ComposerKind::Comment);
    touch.typeText("好活动好活动");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        // Dismissed first, so each row's toast is judged on its own.
        StatusBar::sharedView()->dismiss();
        service.reply("ActivityUI", "PostCommit", row.reply);
        send(composer);
        // Waits until the scripted reply is used up, then until the composer has finished handling
        // it.
        ASSERT_TRUE(env.runUntil([&] { return service.pendingReplies("ActivityUI", "PostCommit") == 0; }));
        ASSERT_TRUE(waitUntilAnswered(composer));
        EXPECT_EQ(toast(), row.toast);
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());
        EXPECT_TRUE(isOpen(composer));
        EXPECT_EQ(composer->textView()->text(), "好活动好活动");
    }
    EXPECT_TRUE(opener->items.empty());
    // Each answered send, refused or not, carried its own non-empty RequestToken.
    std::set<std::string> tokens;
    for (const auto& request : uploads("ActivityUI", "PostCommit"))
        tokens.insert(readUpload(request.body).parameters["RequestToken"].stringValue());
    EXPECT_EQ(tokens.size(), rows.size()) << "a send after an answered one is a new action";
    EXPECT_FALSE(tokens.contains(""));
}

// The service takes a few texts a minute from a user, of every kind: beyond
// them it refuses the upload and stores nothing. The user is told so over
// the composer, which keeps the text and the photo and shows nothing as
// sent, and the same text and photo are taken when sent again later.
TEST_F(CommentViewControllerTest, AnUploadBeyondTheUsersRateOfTextsIsToldAndKeptToSendAgain)
{
    struct Row {
        ComposerKind kind;
        const char* module;
        const char* method;
        const char* textKey;
        const char* accepted;
    };
    const std::vector<Row> rows = {
        {ComposerKind::Question, "MyCenterUI", "SubmitQuestion", "Opinion",
         R"({"flag":1,"message":"ok","body":{"Msg":{"Id":77}}})"},
        {ComposerKind::Comment, "ActivityUI", "PostCommit", "Content",
         R"({"flag":1,"message":"ok","body":{"id":"501","Msg":{"message":0}}})"},
        {ComposerKind::ShowOffPost, "ActivityUI", "PostShowOrder", "Content",
         R"({"flag":1,"message":"ok","body":{"id":"601"}})"},
    };
    const std::string typed = "今天的奖品到了真开心";
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(200, 150, kit::Color::red()), "PNG", 1));
    // All rows share one fixture, the one album photo and the same typed text.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        // Counted before each row, since a question hands nothing back to opener.
        const std::size_t handedBack = opener->items.size();
        const auto composer = open(row.kind);
        touch.typeText(typed);
        pickFromAlbum(composer, 1);
        // The refusal is scripted first for each kind; the accepted reply is scripted only after
        // the refusal has been checked.
        service.reply(row.module, row.method, R"({"flag":2,"message":-1054})");
        send(composer);
        ASSERT_TRUE(waitForRequests(row.module, row.method));
        ASSERT_TRUE(waitUntilAnswered(composer));
        touch.wait(1);
        EXPECT_TRUE(toastShows(CommentRateNotice::kTooManyText));
        EXPECT_TRUE(ScreenPixels::toastTextDrawn())
            << "the toast's text is drawn in front of the composer";
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());
        EXPECT_TRUE(isOpen(composer));
        EXPECT_EQ(composer->textView()->text(), typed);
        EXPECT_TRUE(composer->slots().isFilled(1));
        EXPECT_EQ(opener->items.size(), handedBack);
        // A refused question stores no ask entry.
        EXPECT_TRUE(MyUserDefault::standardUserDefaults().getuserAskStr().isNothing());

        // Lets the refusal toast's showing time pass before the second send.
        env.fastForwardBy(StatusBar::kShowSeconds);
        service.reply(row.module, row.method, row.accepted);
        send(composer);
        ASSERT_TRUE(waitForRequests(row.module, row.method, 2));
        ASSERT_TRUE(waitUntilAnswered(composer));
        touch.wait(1);
        EXPECT_FALSE(isOpen(composer));
        const auto sent = uploads(row.module, row.method);
        const Upload refused = readUpload(sent.at(0).body);
        const Upload again = readUpload(sent.at(1).body);
        // The resent text and the slot-1 file must match what the refused upload carried.
        EXPECT_EQ(again.parameters[row.textKey], refused.parameters[row.textKey]);
        EXPECT_EQ(again.fileNames(), (std::vector<std::string>{"userfile_1"}));
        env.fastForwardBy(StatusBar::kShowSeconds);
    }
    // Questions hand nothing back, so only the comment and the post rows add an item.
    EXPECT_EQ(opener->items.size(), 2u) << "the comment and the post, each once";
}

TEST_F(CommentViewControllerTest, ASendWhoseAnswerNeverCameGoesAgainUnderTheSameToken)
{
    const auto composer = open(ComposerKind::Question);
    touch.typeText("话费多久到账");
    // Three scripted answers, taken in order: text that is not JSON, a dropped connection, then
    // success.
    service.replyNotJSON("MyCenterUI", "SubmitQuestion", "<html>busy</html>");
    service.replyDroppingConnection("MyCenterUI", "SubmitQuestion");
    service.reply("MyCenterUI", "SubmitQuestion", R"({"flag":1,"message":"ok","body":{"Msg":{"Id":77}}})");
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        StatusBar::sharedView()->dismiss();
        send(composer);
        ASSERT_TRUE(waitForRequests("MyCenterUI", "SubmitQuestion", sent));
        ASSERT_TRUE(waitUntilAnswered(composer));
    }
    std::vector<int> tokens;
    std::vector<std::string> requestTokens;
    for (const auto& request : uploads("MyCenterUI", "SubmitQuestion")) {
        const Upload upload = readUpload(request.body);
        tokens.push_back(upload.parameters["Token_time"].intValue());
        requestTokens.push_back(upload.parameters["RequestToken"].stringValue());
    }
    ASSERT_EQ(tokens.size(), 3u);
    // Both Token_time and RequestToken stay the same across sends whose answer was unreadable or
    // lost, while answered sends each get a new RequestToken.
    EXPECT_EQ(tokens[1], tokens[0]) << "a send after an unreadable answer is the same action";
    EXPECT_EQ(tokens[2], tokens[0]) << "a send after a lost connection is the same action";
    // The first RequestToken has exactly kHexDigits characters, and the resends repeat it.
    EXPECT_EQ(requestTokens[0].size(), std::size_t(RequestToken::kHexDigits));
    EXPECT_EQ(requestTokens[1], requestTokens[0]);
    EXPECT_EQ(requestTokens[2], requestTokens[0]);
    EXPECT_EQ(toast(), "提问成功");
}

TEST_F(CommentViewControllerTest, TextChecksComeBeforeAnyUpload)
{
    const auto composer = open(ComposerKind::ShowOffPost);
    // The show-off post kind sets its own send button title and shows a tip view.
    EXPECT_EQ(composer->sendButton()->title(kit::ControlState::Normal), "发表晒单");
    ASSERT_TRUE(composer->tipView());
    // Each check stops the send before any request: empty text, then nine characters, then ten
    // characters with no photo.
    send(composer);
    EXPECT_EQ(toast(), "请输入晒单内容");
    StatusBar::sharedView()->dismiss();
    touch.typeText("123456789");
    send(composer);
    EXPECT_EQ(toast(), "晒单内容不能少于10个字");
    StatusBar::sharedView()->dismiss();
    touch.typeText("0");
    send(composer);
    EXPECT_EQ(toast(), "晒单需要插入奖品图片");
    touch.wait(1);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(CommentViewControllerTest, ACameraPhotoGoesFullSizeToTheAlbumAndScaledToTheSlot)
{
    // The camera hands back this 1280 by 960 image when the shutter is tapped.
    kit::Camera::shared().setPictures({photo(1280, 960, kit::Color::green())});
    const auto composer = open(ComposerKind::ShowOffPost);
    touch.tap(composer->photoButton(1));
    ASSERT_TRUE(tapSheetButton(PhotoSourceSheet::kTakePhotoTitle));
    touch.wait(1);
    const auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(composer->presentedViewController());
    ASSERT_TRUE(picker);
    touch.tap(picker->shutterButton());
    touch.wait(1);
    env.runUntilIdle();

    ASSERT_TRUE(composer->slots().isFilled(1));
    // The slot holds a copy scaled to 612 pixels wide, while the album asset keeps the full 1280.
    EXPECT_EQ(composer->slots().image(1)->pixelWidth(), 612);
    const auto album = kit::PhotoLibrary::shared().savedPhotosAlbum();
    ASSERT_EQ(album->numberOfAssets(), 1);
    album->enumerateAssets([](const std::shared_ptr<kit::PhotoAsset>& asset, int, bool&) {
        if (asset) {
            EXPECT_EQ(asset->dimensions().width, 1280);
        }
    });

    // Tapping a filled slot offers deletion, which empties it.
    touch.tap(composer->photoButton(1));
    ASSERT_TRUE(tapSheetButton(CommentViewController::kDeletePhotoTitle));
    touch.wait(1);
    EXPECT_FALSE(composer->slots().isFilled(1));
}

TEST_F(CommentViewControllerTest, LeavingWithAPhotoOrTextAsksFirst)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(100, 100, kit::Color::red()), "PNG", 1));
    const auto composer = open(ComposerKind::Question);
    pickFromAlbum(composer, 0);
    // With a photo picked, leaving asks first: cancel keeps the composer open, and the discard
    // button closes it.
    touch.tap(composer->headBar()->leftBtn());
    ASSERT_TRUE(alertShowing("温馨提示", "放弃本次编辑？"));
    ASSERT_TRUE(tapAlertButton("取消"));
    touch.wait(1);
    EXPECT_TRUE(isOpen(composer));
    touch.tap(composer->headBar()->leftBtn());
    ASSERT_TRUE(tapAlertButton("放弃"));
    touch.wait(1);
    EXPECT_FALSE(isOpen(composer));

    // A composer with nothing typed or picked closes without the alert.
    const auto blank = open(ComposerKind::Question);
    touch.tap(blank->headBar()->leftBtn());
    touch.wait(1);
    EXPECT_FALSE(isOpen(blank)) << "nothing typed or picked: it closes at once";
}

TEST_F(CommentViewControllerTest, ClosedWhileItsSendIsHeldItShowsNothingForTheAnswer)
{
    const auto hold = service.replyHeld("ActivityUI", "PostCommit",
                                        R"({"flag":1,"message":"ok","body":{"id":"501","Msg":{"message":5}}})");
    // A weak reference, so the test can watch the composer being freed after it is closed.
    std::weak_ptr<CommentViewController> gone;
    {
        const auto composer = open(ComposerKind::Comment);
        touch.typeText("活动很好玩");
        send(composer);
        ASSERT_TRUE(waitForRequests("ActivityUI", "PostCommit"));
        EXPECT_TRUE(LoadingView::showLoadingView().animationView());
        // Closing the composer during the send hides its loading animation.
        touch.tap(composer->headBar()->leftBtn());
        ASSERT_TRUE(tapAlertButton("放弃"));
        touch.wait(1);
        EXPECT_FALSE(isOpen(composer));
        gone = composer;
    }
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    // The screen now on top waits for something of its own.
    auto othersWait = LoadingView::showLoadingView().claim();
    hold->release();
    // Waits until the composer has been freed once the held answer is released.
    ASSERT_TRUE(env.runUntil([&] { return gone.expired(); }, 20)) << "the answer ends the request";
    env.runUntilIdle();
    // The late answer shows no toast, hands nothing to opener, leaves the other claim's animation
    // running and raises no alert.
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(opener->items.empty());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the opener's animation goes on";
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    othersWait.letGo();
}

TEST_F(CommentViewControllerTest, TheBlockFollowsTheTextAndStaysAboveTheKeyboardAndItsCandidateBar)
{
    const auto composer = open(ComposerKind::Comment);
    const auto blockBottomOnScreen = [&] {
        return composer->contentBlock()->convertPointToScreen({0, composer->contentBlock()->bounds().maxY()}).y;
    };
    // The content block starts 39 points down in the composer.
    EXPECT_DOUBLE_EQ(composer->contentBlock()->frame().minY(), 39);
    for (int line = 0; line < 12; ++line) {
        touch.typeText("第" + std::to_string(line) + "行");
        touch.pressReturnKey();
    }
    touch.wait(1);
    const double keyboardTop = kit::Keyboard::shared().frame().minY();
    // After twelve lines the block's bottom sits 18.5 points above the keyboard's top, and the
    // text view ends where the block begins.
    EXPECT_DOUBLE_EQ(blockBottomOnScreen(), keyboardTop - 18.5);
    EXPECT_DOUBLE_EQ(composer->textView()->frame().maxY(), composer->contentBlock()->frame().minY());

    // With the candidate bar shown the keyboard is 252 points high, and the block moves up to keep
    // the same 18.5-point gap.
    kit::Keyboard::shared().setCandidateBarShown(true);
    touch.wait(1);
    EXPECT_DOUBLE_EQ(blockBottomOnScreen(), kit::Keyboard::shared().frame().minY() - 18.5);
    EXPECT_EQ(kit::Keyboard::shared().frame().height(), 252);
}

}
