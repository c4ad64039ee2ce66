/*
 * Exercises the profile screen, where a nickname can be set once for a bean reward and the avatar
 * is changed through a photo source sheet and an image picker. Each test builds a User from a JSON
 * body, pushes the screen over a fresh root with open, then types and taps claim or picks a photo.
 * It then checks the status-bar toast, the SetNick or ChangePic request and what MyUserDefault
 * keeps. Local checks must send nothing. How a reply ends (refusal, unreadable or timed out)
 * decides whether a resend reuses its request token, and replies after the screen left are kept
 * without any toast.
 */
#include "MyAccount/InforViewController.h"

#include "Base/MyUserDefault.h"
#include "Device/Camera.h"
#include "Device/PhotoLibrary.h"
#include "Graphics/BitmapContext.h"
#include "MyAccount/User.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/PhotoSourceSheet.h"
#include "Presentation/StatusBar.h"
#include "UI/ActionSheet.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "Wire/RequestToken.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Draws a solid image at scale 1, so its pixel size equals the given width and height. A 60×40
// call gives a 60×40 picture. It serves as an album asset, a camera picture and a stored avatar.
std::shared_ptr<const kit::Image> photo(double width, double height, kit::Color color)
{
    kit::BitmapContext context({width, height}, 1);
    context.fillRect({0, 0, width, height}, color);
    return context.makeImage();
}

class InforViewControllerTest : public ScreenTest {
protected:
    InforViewControllerTest() { signIn("sid-pro"); }
    ~InforViewControllerTest() override { service.releaseAll(); }

    // The defaults outlive each screen. Tests that open several screens must reset what a row
    // relies on, as the stored picture at the claim-checks table shows.
    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    // The profile screen pushed over a root screen, as the account tab does.
    std::shared_ptr<InforViewController> open(const std::string& body)
    {
        // The body is parsed into the User the screen shows. A missing NickName behaves like a set
        // one, as the label test checks.
        const auto user = std::make_shared<User>(*kit::Value::parseJson(body));
        // Each open shows a new root, so the loops that open several screens always push onto a
        // one-screen stack.
        navigation = show(std::make_shared<kit::ViewController>());
        auto screen = InforViewController::create();
        screen->setUser(user);
        navigation->pushViewController(screen, true);
        touch.wait(1);
        return screen;
    }

    void claimWith(const std::shared_ptr<InforViewController>& screen, const std::string& typed)
    {
        // The text is set on the field directly and then claim is tapped. The tenth of a second
        // lets the local checks put up their toast before toast() reads it.
        screen->textFiled()->setText(typed);
        touch.tap(screen->claimButton());
        touch.wait(0.1);
    }

    static std::string toast()
    {
        const auto bar = StatusBar::sharedView();
        // Returns an empty string when the status bar shows nothing, so rows that expect no toast
        // compare with "".
        return bar->isShowing() ? bar->stringLabel()->text() : "";
    }
    // The picker the screen presented (through its navigation).
    std::shared_ptr<kit::ImagePickerController> shownPicker(const std::shared_ptr<InforViewController>& screen) const
    {
        // The picker can be presented by the screen itself or by its navigation, so both are
        // tried.
        auto presented = screen->presentedViewController();
        if (!presented)
            presented = navigation->presentedViewController();
        return std::dynamic_pointer_cast<kit::ImagePickerController>(presented);
    }
    // Waits past the toast's showing time, so the next row never reads the previous row's message.
    void waitForToastToGo() { touch.wait(StatusBar::kShowSeconds + 1); }

    bool tapSheetButton(const std::string& title) { return touch.tapAlertButton(title); }

    // Picks the newest photo of the album through the sheet and the picker.
    void pickFromAlbum(const std::shared_ptr<InforViewController>& screen)
    {
        touch.tap(screen->changeImageButton());
        touch.wait(1);
        // An ASSERT failing inside this void helper only returns from the helper; the calling test
        // carries on.
        ASSERT_TRUE(tapSheetButton(PhotoSourceSheet::kAlbumTitle));
        touch.wait(1);
        const auto picker = shownPicker(screen);
        ASSERT_TRUE(picker);
        // Editing is on, which is why a 60×40 photo comes out as a 40×40 square.
        EXPECT_TRUE(picker->allowsEditing());
        picker->pickAssetAt(0);
        touch.wait(1);
    }

    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(InforViewControllerTest, AnEmptyNicknameGetsTheFieldTheClaimButtonAndTheTip)
{
    // An empty nickname with GiftGold 20 gives the text field, the claim button and a tip that
    // quotes the 20 beans.
    const auto screen = open(R"({"NickName":"","GiftGold":20,"Icon":""})");
    ASSERT_TRUE(screen->textFiled());
    EXPECT_TRUE(buttonShowing("领取金豆"));
    EXPECT_TRUE(labelShowing("用户信息"));
    EXPECT_TRUE(labelShowing("首次修改昵称和头像可获得20金豆奖励，昵称只可修改一次。"));
    EXPECT_EQ(screen->textFiled()->placeholder(), "输入你的名字");
}

TEST_F(InforViewControllerTest, ASetNicknameOrNoneAtAllShowsOnlyTheLabel)
{
    // One body has a nickname and the other has no NickName key at all. Both must show only the
    // name label.
    const std::vector<std::string> bodies = {R"({"NickName":"小明明","GiftGold":20})", R"({"GiftGold":20})"};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        const auto screen = open(body);
        EXPECT_FALSE(screen->textFiled());
        EXPECT_FALSE(screen->claimButton());
        ASSERT_TRUE(screen->nameLabel());
    }
}

TEST_F(InforViewControllerTest, TheClaimButtonChecksTheAvatarAndTheRulesBeforeSending)
{
    struct Row {
        std::string name;
        bool storedPicture;
        std::string icon;
        std::string typed;
        std::string toast;
    };
    // The avatar check comes first: with no stored picture and no icon, the complete-your-profile
    // toast wins over an empty name. Then come the empty name, length, all-digits and character
    // checks. Three blanks count as too short, not as empty. "abcde" (5) is under 6 and
    // "abcdefghijklm" (13) is over 12. "abc_def" passes length but fails the character set. "a!"
    // shows the length toast before its character is checked.
    const std::vector<Row> rows = {
        {"no avatar, empty", false, "", "", "请完善用户资料后领取"},
        {"stored picture, empty", true, "", "", "请输入用户昵称后领取"},
        {"remote icon, empty", false, "http://127.0.0.1/a.jpg", "", "请输入用户昵称后领取"},
        {"three blanks", true, "", "   ", "不能少于6个字母、数字或3个汉字"},
        {"too short", false, "", "abcde", "不能少于6个字母、数字或3个汉字"},
        {"too long", false, "", "abcdefghijklm", "不能超过12个字母、数字或6个汉字"},
        {"digits only", false, "", "-123456", "不能为纯数字"},
        {"underscore", false, "", "abc_def", "请使用汉字、字母、数字"},
        {"weight first", false, "", "a!", "不能少于6个字母、数字或3个汉字"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty Value clears a picture left by an earlier row, because the defaults persist
        // across rows.
        settings().setUserPic(row.storedPicture ? kit::Value(photo(4, 4, kit::Color::red())->pngData()) : kit::Value());
        const auto screen = open(R"({"NickName":"","Icon":")" + row.icon + R"("})");
        claimWith(screen, row.typed);
        EXPECT_EQ(toast(), row.toast);
        waitForToastToGo();
    }
    // None of the rows reached the service.
    EXPECT_TRUE(service.requestsFor("MyCenterUI", "SetNick").empty());
}

TEST_F(InforViewControllerTest, AnAcceptedNicknameIsStoredAndTheScreenGoesBack)
{
    // A message of 20 is the bean reward shown as "+20".
    service.reply("MyCenterUI", "SetNick", R"({"flag":1,"message":20,"body":{}})");
    const auto screen = open(R"({"NickName":"","Icon":"http://127.0.0.1/a.jpg","GiftGold":20})");
    // Three Chinese characters pass the length rule, as the table's 3-character minimum implies.
    claimWith(screen, "一二三");
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SetNick"));
    ASSERT_TRUE(env.runUntil([] { return toastShows("取名成功"); }));
    EXPECT_TRUE(labelShowing("+20"));
    EXPECT_EQ(lastParams("MyCenterUI", "SetNick")["Nick"].stringValue(), "一二三");
    EXPECT_EQ(lastParams("MyCenterUI", "SetNick")["sid"].stringValue(), "sid-pro");
    EXPECT_EQ(settings().getUserNickname(), "一二三");
    touch.wait(1);
    // On success the screen pops itself, leaving only the root.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(InforViewControllerTest, TheNicknameToastShowsBeansOnlyWhenTheReplyGaveSome)
{
    // A message of 0 means no reward, so neither "+20" nor "+0" may show.
    service.reply("MyCenterUI", "SetNick", R"({"flag":1,"message":0,"body":{}})");
    const auto screen = open(R"({"NickName":"","Icon":"http://127.0.0.1/a.jpg","GiftGold":20})");
    claimWith(screen, "abcdef");
    ASSERT_TRUE(env.runUntil([] { return toastShows("取名成功"); }));
    EXPECT_FALSE(labelShowing("+20"));
    EXPECT_FALSE(labelShowing("+0"));
}

TEST_F(InforViewControllerTest, RefusalsOfTheServiceHaveTheirToasts)
{
    struct Row {
        std::string reply;
        std::string toast;
    };
    // -10008002 means the name is taken. -10008003, or a body with State 3, asks for a new avatar.
    // Any other code and non-JSON show no toast.
    const std::vector<Row> rows = {
        {R"({"flag":2,"message":-10008002})", "昵称已被使用"},
        {R"({"flag":2,"message":-10008003})", "请先更换用户头像"},
        {R"({"flag":2,"message":-1,"body":{"State":3}})", "请先更换用户头像"},
        {R"({"flag":2,"message":-42})", ""},
        {R"(<html>busy</html>)", ""},
    };
    const auto screen = open(R"({"NickName":"","Icon":"http://127.0.0.1/a.jpg"})");
    // The same screen is reused for every row, so the expected request count grows by one per row.
    std::size_t sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        service.reply("MyCenterUI", "SetNick", row.reply);
        claimWith(screen, "abcdef");
        ASSERT_TRUE(waitForRequests("MyCenterUI", "SetNick", ++sent));
        // With no toast to wait for, the row waits for the reply itself before checking that
        // nothing showed.
        if (row.toast.empty())
            ASSERT_TRUE(waitForRepliesToArrive());
        else
            EXPECT_TRUE(env.runUntil([&] { return toastShows(row.toast); }));
        EXPECT_EQ(toast(), row.toast);
        waitForToastToGo();
    }
    // No refusal may store the nickname or leave the screen.
    EXPECT_EQ(settings().getUserNickname(), "");
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(InforViewControllerTest, ANicknameSentAgainAfterATimeOutKeepsItsTokenUntilAnAnswer)
{
    const auto screen = open(R"({"NickName":"","Icon":"http://127.0.0.1/a.jpg"})");
    // The first send is held and then timed out, so its refusal is still unknown when the steps
    // run.
    auto held = service.replyHeld("MyCenterUI", "SetNick", R"({"flag":2,"message":-10008002})");
    claimWith(screen, "abcdef");
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SetNick", 1));
    // One second past the request time-out makes sure the first send has timed out.
    env.fastForwardBy(ServiceRequest::kTimeOutSeconds + 1);
    struct Step {
        const char* name;
        std::string typed;
        // Which earlier send's token this one carries; none for a new one.
        std::optional<std::size_t> sameAs;
    };
    // After a time-out the same name must reuse the first token. Once a refusal has come back,
    // even the same name gets a fresh token, and so does a different name.
    const std::vector<Step> steps = {
        {"the same name after the time-out", "abcdef", 0},
        {"the same name after the refusal came", "abcdef", std::nullopt},
        {"another name after that refusal", "uvwxyz", std::nullopt},
    };
    std::size_t sent = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        service.reply("MyCenterUI", "SetNick", R"({"flag":2,"message":-10008002})");
        claimWith(screen, step.typed);
        ASSERT_TRUE(waitForRequests("MyCenterUI", "SetNick", ++sent));
        ASSERT_TRUE(env.runUntil([&] { return toastShows("昵称已被使用"); }));
        waitForToastToGo();
    }
    // The held refusal arrives late, after all the steps, and must not change the tokens already
    // sent.
    held->release();
    const auto sends = service.paramsFor("MyCenterUI", "SetNick");
    ASSERT_EQ(sends.size(), steps.size() + 1);
    std::set<std::string> tokens;
    // Send 0 has no step, so index maps to steps[index - 1]. Sends without sameAs must add a token
    // not seen before. Send 0's token is added too, so later new tokens can't match it.
    for (std::size_t index = 0; index < sends.size(); ++index) {
        const std::string token = sends[index]["RequestToken"].stringValue();
        EXPECT_EQ(token.size(), std::size_t(RequestToken::kHexDigits));
        if (index > 0 && steps[index - 1].sameAs)
            EXPECT_EQ(token, sends[*steps[index - 1].sameAs]["RequestToken"].stringValue()) << index;
        else
            EXPECT_TRUE(tokens.insert(token).second) << index;
    }
}

TEST_F(InforViewControllerTest, ANewAvatarGoesUpAsTheSquareCropAndIsKeptOnSuccess)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(60, 40, kit::Color::green()), "PNG", 1));
    service.reply("MyCenterUI", "ChangePic", R"({"flag":1,"message":20,"body":{}})");
    const auto screen = open(R"({"NickName":"小明明"})");

    // The source sheet is opened and cancelled once first, to check its three buttons in order:
    // camera, album, cancel. Cancelling must pick nothing.
    touch.tap(screen->changeImageButton());
    touch.wait(1);
    const auto sheets = kit::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets.back()->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheets.back()->buttonTitleAtIndex(1), "从相册选择");
    EXPECT_EQ(sheets.back()->buttonTitleAtIndex(2), "取消");
    ASSERT_TRUE(tapSheetButton("取消"));
    touch.wait(1);

    pickFromAlbum(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "ChangePic"));
    ASSERT_TRUE(env.runUntil([] { return toastShows("头像更换成功"); }));
    EXPECT_TRUE(labelShowing("+20"));
    const auto request = service.requestsFor("MyCenterUI", "ChangePic").at(0);
    // The upload is multipart with the picture as userfile0 and the session sent as a JSON part.
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data;boundary=0xKhTmLbOuNdArY");
    EXPECT_NE(request.body.find("name='userfile0';filename='userfile.jpg'"), std::string::npos);
    EXPECT_NE(request.body.find("{\"sid\":\"sid-pro\"}"), std::string::npos);

    const kit::Value stored = settings().getUserPic();
    ASSERT_TRUE(stored.isData());
    // The stored bytes decode to the cropped square: a 60×40 photo gives 40×40, and the shown head
    // image matches it.
    const auto kept = kit::Image::decode(stored.dataValue());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixelWidth(), 40);
    EXPECT_EQ(kept->pixelHeight(), 40);
    EXPECT_EQ(screen->headImage()->image()->pixelWidth(), 40);
}

TEST_F(InforViewControllerTest, APictureLargerThanTheAvatarIsDrawnInsideItsFrame)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(800, 600, kit::Color::green()), "PNG", 1));
    service.reply("MyCenterUI", "ChangePic", R"({"flag":1,"message":20,"body":{}})");
    const auto screen = open(R"({"NickName":""})");
    pickFromAlbum(screen);
    ASSERT_TRUE(env.runUntil([] { return toastShows("头像更换成功"); }));

    const auto shown = kit::Image::decode(renderPNG());
    ASSERT_TRUE(shown);
    const kit::Rect avatar = screen->headImage()->convertRectTo(screen->headImage()->bounds(), nullptr);
    // Converts points to the render's pixels. If the render is twice the screen's point width,
    // scale is 2 and point (10, 5) samples pixel (20, 10).
    const double scale = shown->pixelWidth() / kit::Screen::main().bounds().width();
    auto pixelAt = [&](kit::Point point) { return shown->pixelAt(int(point.x * scale), int(point.y * scale)); };
    EXPECT_EQ(pixelAt(avatar.center()), kit::Color::green());
    // Points 20 points left of the frame and 20 points below it must not be green.
    for (const kit::Point outside : {kit::Point{avatar.minX() - 20, avatar.midY()}, kit::Point{avatar.midX(), avatar.maxY() + 20}})
        EXPECT_NE(pixelAt(outside), kit::Color::green()) << "the picture spills out of the avatar's frame";
    // The frame is round: the square picture's corners are cut to it.
    constexpr double kCornerInsetPoints = 2;
    for (const kit::Point corner : {kit::Point{avatar.minX() + kCornerInsetPoints, avatar.minY() + kCornerInsetPoints},
                                    kit::Point{avatar.maxX() - kCornerInsetPoints, avatar.maxY() - kCornerInsetPoints}})
        EXPECT_NE(pixelAt(corner), kit::Color::green()) << "a corner of the picture sticks out of the round frame";
}

TEST_F(InforViewControllerTest, AFailedUploadShowsTheFailureAndKeepsNothing)
{
    // The camera gives a 30×30 red picture, and the upload is refused with flag 2.
    kit::Camera::shared().setPictures({photo(30, 30, kit::Color::red())});
    service.reply("MyCenterUI", "ChangePic", R"({"flag":2,"message":-1010})");
    const int albumBefore = kit::PhotoLibrary::shared().savedPhotosAlbum()->numberOfAssets();
    const auto screen = open(R"({"NickName":"小明明"})");

    touch.tap(screen->changeImageButton());
    touch.wait(1);
    ASSERT_TRUE(tapSheetButton("拍照"));
    touch.wait(1);
    const auto picker = shownPicker(screen);
    ASSERT_TRUE(picker);
    picker->takePicture();
    ASSERT_TRUE(waitForRequests("MyCenterUI", "ChangePic"));
    ASSERT_TRUE(env.runUntil([] { return toastShows("更换头像失败，请再次上传"); }));
    EXPECT_FALSE(settings().getUserPic().isData());
    // The album count is taken before opening, so the +1 is the camera's photo alone.
    EXPECT_EQ(kit::PhotoLibrary::shared().savedPhotosAlbum()->numberOfAssets(), albumBefore + 1)
        << "the camera's photo is saved even when the upload fails";
}

TEST_F(InforViewControllerTest, AnAvatarIsTheSameUploadUntilTheServiceSaysHowItEnded)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(20, 20, kit::Color::blue()), "PNG", 1));
    const auto screen = open(R"({"NickName":"小明明"})");
    // The first upload gets a reply that cannot be read, so how it ended stays unknown.
    service.replyNotJSON("MyCenterUI", "ChangePic", "<html>busy</html>");
    pickFromAlbum(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "ChangePic"));
    ASSERT_TRUE(env.runUntil([] { return toastShows(ActionNotice::kUnknownText); }));
    EXPECT_FALSE(settings().getUserPic().isData());
    EXPECT_FALSE(screen->isUploading());
    waitForToastToGo();

    // The second pick must resend the first upload unchanged. Its refusal is a known end, so the
    // third pick is a new upload.
    service.reply("MyCenterUI", "ChangePic", R"({"flag":2,"message":-1010})");
    pickFromAlbum(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "ChangePic", 2));
    ASSERT_TRUE(env.runUntil([] { return toastShows(InforViewController::kAvatarFailed); }));
    waitForToastToGo();

    service.reply("MyCenterUI", "ChangePic", R"({"flag":1,"message":0,"body":{}})");
    pickFromAlbum(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "ChangePic", 3));
    ASSERT_TRUE(env.runUntil([] { return toastShows(InforViewController::kAvatarChanged); }));

    // The same picture under the same session: the bodies differ only by
    // their request token.
    const auto uploads = service.requestsFor("MyCenterUI", "ChangePic");
    // The token appears in the multipart body, which is why the bodies can be compared whole.
    EXPECT_NE(uploads[0].body.find(std::string("\"") + RequestToken::kKey + "\":"), std::string::npos);
    EXPECT_EQ(uploads[1].body, uploads[0].body) << "an unreadable reply told nothing";
    EXPECT_NE(uploads[2].body, uploads[1].body) << "after a refusal, a new upload";
}

TEST_F(InforViewControllerTest, ASecondPictureWhileTheFirstGoesUpIsNotSent)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(20, 20, kit::Color::blue()), "PNG", 1));
    // The first upload is held so the screen is still uploading when a second photo is picked.
    const auto hold = service.replyHeld("MyCenterUI", "ChangePic", R"({"flag":1,"message":0,"body":{}})");
    const auto screen = open(R"({"NickName":"小明明"})");
    pickFromAlbum(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "ChangePic"));
    EXPECT_TRUE(screen->isUploading());
    pickFromAlbum(screen);
    touch.wait(1);
    // The second pick while uploading adds no request.
    EXPECT_EQ(service.requestsFor("MyCenterUI", "ChangePic").size(), 1u);

    hold->release();
    ASSERT_TRUE(env.runUntil([] { return toastShows("头像更换成功"); }));
    EXPECT_FALSE(labelShowing("+0"));
    EXPECT_FALSE(screen->isUploading());
}

// Left while the nickname or the avatar is on its way: what the service
// confirmed is kept, but no toast shows and nothing more is popped.
TEST_F(InforViewControllerTest, AReplyAfterTheScreenLeftIsKeptButShowsNothing)
{
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(
        kit::PhotoAsset::withImage(photo(60, 40, kit::Color::green()), "PNG", 1));
    for (const char* method : {"SetNick", "ChangePic"}) {
        SCOPED_TRACE(method);
        // The reply grants 20 beans, so an on-screen success would show "+20" and a toast.
        const auto hold = service.replyHeld("MyCenterUI", method, R"({"flag":1,"message":20,"body":{}})");
        std::weak_ptr<InforViewController> gone;
        {
            const auto screen = open(R"({"NickName":"","Icon":"http://127.0.0.1/a.jpg","GiftGold":20})");
            if (std::string(method) == "SetNick")
                claimWith(screen, "一二三");
            else
                pickFromAlbum(screen);
            ASSERT_TRUE(waitForRequests("MyCenterUI", method));
            navigation->popViewControllerAnimated(true);
            touch.wait(1);
            // The weak pointer is set after the pop while the screen is still held here, so it
            // expires only when the pending request lets go.
            gone = screen;
        }
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        hold->release();
        ASSERT_TRUE(env.runUntil([&] { return gone.expired(); })) << "the reply ends the request";
        env.runUntilIdle();
        EXPECT_EQ(toast(), "");
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
    // Both replies were confirmed after the screen left, and both results stay in the defaults.
    EXPECT_EQ(settings().getUserNickname(), "一二三");
    EXPECT_FALSE(settings().getUserPic().isNothing());
}

}
