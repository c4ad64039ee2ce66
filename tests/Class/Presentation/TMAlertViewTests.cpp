/*
 * Exercises the pop-up panel in two shapes: a notice with four tips, an optional tick box and one
 * button, and a code panel with a QR image, an avatar and save and cancel buttons. Tests build
 * panels through the fixture's factories and show them on the fixture's key window. They advance
 * the fake clock through the three-phase pop-in before tapping. The recording delegate notes each
 * callback and whether the panel was still on screen at that moment, which pins down that the
 * delegate hears first and the panel closes after. Layout tests trace frames under the
 * fixed-metrics measurer, including how wrapped tips push lower pieces and the card down. The
 * tick-box choice is read back from user defaults.
 */
#include "Presentation/TMAlertView.h"

#include "Base/MyUserDefault.h"
#include "Presentation/DashLine.h"
#include "Presentation/QRCodeGenerator.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Rendering/Renderer.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"
#include "support/QRReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kit::Rect;

// Total pop-in time; after waiting this long the panel is at identity transform and full alpha, so
// taps and frames read its final place.
constexpr double kPopInSeconds =
    TMAlertView::kPopGrowSeconds + TMAlertView::kPopShrinkSeconds + TMAlertView::kPopSettleSeconds;
// The text the QR code encodes; the render test reads it back from the screen's pixels.
const std::string kInvitationLink = "http://127.0.0.1:8080/index.php?d=invite&Code=AbC123";

// Frames of fractions of a point go through the view's centre and bounds.
bool sameRect(const Rect& a, const Rect& b)
{
    // Frames worked out from fractions such as 13.2 can miss exact equality, so each coordinate is
    // compared within 1e-9.
    constexpr double kTolerance = 1e-9;
    return std::abs(a.origin.x - b.origin.x) < kTolerance && std::abs(a.origin.y - b.origin.y) < kTolerance &&
           std::abs(a.size.width - b.size.width) < kTolerance && std::abs(a.size.height - b.size.height) < kTolerance;
}

// A screen that shows panels, as the task hall and the invitation screen do.
struct RecordingDelegate : TMAlertViewDelegate {
    // Names of the callbacks received, in order.
    std::vector<std::string> calls;
    // Weak, so the double does not keep a closed panel alive; the tests check this by expiry.
    std::weak_ptr<TMAlertView> panel;
    // Whether the panel still had a superview at the last callback; stays false when no callback
    // came.
    bool panelShowingAtCall = false;

    void onClickedTMAlerViewButton() override { record("ok"); }
    void onClickedSaveCodeImage() override { record("save"); }

    void record(const std::string& call)
    {
        calls.push_back(call);
        const auto shown = panel.lock();
        // A panel that is gone or detached counts as not showing.
        panelShowingAtCall = shown && shown->superview();
    }
};

class TMAlertViewTest : public ScreenTest {
protected:
    // Loads a picture at the current screen scale, the same call the tests use when comparing
    // against what the panel shows.
    static std::shared_ptr<const kit::Image> named(const char* name)
    {
        return kit::Image::named(name, kit::Screen::main().scale());
    }

    // The task hall's offer-wall notice.
    static std::shared_ptr<TMAlertView> makeNotice()
    {
        // A caption and both box pictures give this panel a tappable box.
        return makeNotice({"1.第一条", "2.第二条", "3.第三条", "4.第四条"});
    }

    static std::shared_ptr<TMAlertView> makeNotice(const std::string (&tips)[4])
    {
        // Passes the caption, the unchecked and checked box pictures, the button title, the card
        // background and a mark string that the panel returns as jfqCheckMark.
        return TMAlertView::create("奖励来之不易，请仔细阅读", tips[0], tips[1], tips[2], tips[3], "不再提示",
                                   named("nockeck.png"), named("ischeck.png"), "好的，我知道了", named("tmalert.png"),
                                   "youmi");
    }

    // The prize tab's disclaimer: no caption, no box pictures.
    static std::shared_ptr<TMAlertView> makeDisclaimer(const std::string (&tips)[4])
    {
        // An empty caption and null box pictures make the panel build no box and no caption tap
        // area, as a later test checks.
        return TMAlertView::create("免责声明", tips[0], tips[1], tips[2], tips[3], "", nullptr, nullptr, "好的，我知道了",
                                   named("tmalert.png"), "");
    }

    static std::shared_ptr<TMAlertView> makeCodePanel(const std::string& save = "保存",
                                                      const std::string& cancel = "取消",
                                                      const kit::Bytes& userPic = {})
    {
        // The code image is 160 points at the screen's scale; an empty userPic makes the panel
        // fall back to a placeholder and a remote fetch.
        return TMAlertView::create("我的二维码", userPic, QRCodeGenerator::qrImageForString(kInvitationLink, 160, kit::Screen::main().scale()),
                                   "扫描上方二维码，进入zoMarvik官网，即可下载专属安装包", save, cancel);
    }

    // Reads isNothing until a tap stores 0 or 1.
    static kit::Value storedCheck() { return MyUserDefault::standardUserDefaults().getJFQIsCheck(); }
};

TEST_F(TMAlertViewTest, NoticeIsCentredOverABackdropAndPopsIn)
{
    struct Profile {
        kit::Size screen;
        Rect panel;
    };
    // x is (320 − 271) / 2 = 24.5; y centres the 191-high card rather than the 271-high panel,
    // giving 188.5 on a 568 screen and 144.5 on a 480 one.
    const Profile profiles[] = {
        {{320, 568}, {24.5, (568 - 191) / 2.0, 271, 271}},
        {{320, 480}, {24.5, (480 - 191) / 2.0, 271, 271}},
    };
    for (const auto& profile : profiles) {
        kit::Screen::main().configure(profile.screen, 2);
        // After the screen is reconfigured, each profile gets a fresh key window, so the count of
        // two subviews holds per window.
        window = env.makeKeyWindow();
        auto panel = makeNotice();
        panel->show();

        // The frame reads the pop-in's scale; its place is where it ends up.
        EXPECT_EQ(panel->center(), profile.panel.center());
        EXPECT_EQ(panel->bounds().size, profile.panel.size);
        // The backdrop goes in first and the panel above it, so the dimming layer lies under the
        // card and over everything else.
        ASSERT_EQ(window->subviews().size(), 2u);
        const auto backdrop = window->subviews()[0];
        EXPECT_EQ(backdrop, panel->backImageView());
        EXPECT_EQ(window->subviews()[1], panel);
        EXPECT_EQ(backdrop->frame(), window->bounds());
        EXPECT_EQ(backdrop->backgroundColor(), kit::Color::black());
        EXPECT_DOUBLE_EQ(backdrop->alpha(), TMAlertView::kBackdropAlpha);

        // 0.17 s growing to 1.1 and showing, 0.12 s to 0.9, 0.1 s back to normal.
        const auto shows = [&] { return panel->presentation(env.now()); };
        // At the start the panel is scaled to 0.01 and transparent; presentation reads the
        // animated state at the fake clock's time.
        EXPECT_EQ(shows().transform, kit::Transform::scale(0.01, 0.01));
        EXPECT_EQ(shows().alpha, 0);
        env.fastForwardBy(TMAlertView::kPopGrowSeconds);
        EXPECT_EQ(shows().transform, kit::Transform::scale(1.1, 1.1));
        EXPECT_EQ(shows().alpha, 1);
        env.fastForwardBy(TMAlertView::kPopShrinkSeconds);
        EXPECT_EQ(shows().transform, kit::Transform::scale(0.9, 0.9));
        env.fastForwardBy(TMAlertView::kPopSettleSeconds);
        EXPECT_FALSE(panel->isAnimating());
        EXPECT_EQ(panel->transform(), kit::Transform::identity());
        EXPECT_EQ(panel->alpha(), 1);
        // The frame equals the expected rect only after the pop-in, since a scale transform
        // changes the frame.
        EXPECT_EQ(panel->frame(), profile.panel);
    }
}

TEST_F(TMAlertViewTest, NoticePiecesInTheirPlaces)
{
    auto panel = makeNotice();
    // Pieces are listed in subview order. The caption's tap area shares its frame. The box's
    // centre, 128 + 8.5, and the caption's centre, 131 + 5.5, are both 136.5.
    const std::vector<Rect> expected = {
        {0, 0, 271, 191},     // card
        {0, 40, 271, 0.6},    // dashed line
        {22, 11, 17, 18},     // light bulb
        {10, 14, 271, 16},    // title
        {10, 51, 271, 11},    // tips
        {10, 71, 271, 11},
        {10, 91, 271, 11},
        {10, 111, 271, 11},
        {0, 131, 271, 11},    // caption
        {0, 131, 271, 11},    // its tap area
        {95, 128, 17, 17},    // box
        {0, 150, 271, 0.5},   // separator
        {0, 151, 271, 40},    // button
    };
    // The exact order matters because other tests reach the card as subview 0 and the separator as
    // subview 11.
    ASSERT_EQ(panel->subviews().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(sameRect(panel->subviews()[i]->frame(), expected[i])) << "piece " << i;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<DashLine>(panel->subviews()[1]));
    EXPECT_EQ(panel->subviews()[0]->cornerRadius(), TMAlertView::kCardCornerRadius);
    EXPECT_EQ(panel->subviews()[10], panel->checkImage());
    EXPECT_EQ(panel->subviews()[12], panel->okContent());
    EXPECT_EQ(panel->okContent()->currentTitle(), "好的，我知道了");
    EXPECT_EQ(panel->tipContent()->text(), "不再提示");
    EXPECT_EQ(panel->fourContent()->text(), "4.第四条");
    EXPECT_EQ(panel->jfqCheckMark(), "youmi");
    EXPECT_TRUE(panel->clipsToBounds());
}

TEST_F(TMAlertViewTest, TappingTheBoxOrItsCaptionTogglesAndStoresTheChoice)
{
    auto panel = makeNotice();
    // Starting unchecked, the box shows the empty picture and nothing is stored until the first
    // tap.
    panel->setIsChecked(false);
    panel->show();
    env.fastForwardBy(kPopInSeconds);
    EXPECT_EQ(panel->checkImage()->currentBackgroundImage(), named("nockeck.png"));
    EXPECT_TRUE(storedCheck().isNothing());

    struct Step {
        const char* name;
        std::shared_ptr<kit::View> target;
        bool checked;
    };
    // The box and the caption toggle the same flag, and each tap writes 1 or 0 at once, not only
    // when the panel closes.
    const Step steps[] = {
        {"box", panel->checkImage(), true},
        {"caption", panel->tipContent(), false},
        {"box again", panel->checkImage(), true},
    };
    for (const auto& step : steps) {
        touch.tap(step.target);
        EXPECT_EQ(panel->isChecked(), step.checked) << step.name;
        EXPECT_EQ(storedCheck(), kit::Value(step.checked ? 1 : 0)) << step.name;
        EXPECT_EQ(panel->checkImage()->currentBackgroundImage(), named(step.checked ? "ischeck.png" : "nockeck.png"))
            << step.name;
    }

    // Closing with the button keeps the last stored choice.
    touch.tap(panel->okContent());
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(storedCheck(), kit::Value(1));
}

TEST_F(TMAlertViewTest, ANoticeShownTickedShowsTheTickAndUnticksOnTap)
{
    auto panel = makeNotice();
    // The picture follows the initial flag, and the first tap stores the toggled value 0.
    panel->setIsChecked(true);
    panel->show();
    env.fastForwardBy(kPopInSeconds);
    EXPECT_EQ(panel->checkImage()->currentBackgroundImage(), named("ischeck.png"));
    touch.tap(panel->checkImage());
    EXPECT_EQ(storedCheck(), kit::Value(0));
}

TEST_F(TMAlertViewTest, TheButtonTellsTheDelegateThenClosesThePanel)
{
    // Runs once with a delegate and once without, showing that the button closes the panel either
    // way.
    for (const bool withDelegate : {true, false}) {
        auto delegate = std::make_shared<RecordingDelegate>();
        std::weak_ptr<TMAlertView> panel;
        {
            auto notice = makeNotice();
            if (withDelegate) {
                notice->setTMAlertDelegate(delegate);
            }
            notice->show();
            panel = notice;
            delegate->panel = notice;
        }
        env.fastForwardBy(kPopInSeconds);
        ASSERT_FALSE(panel.expired()) << "the screen keeps a shown panel";

        touch.tap(panel.lock()->okContent());

        // With a delegate, exactly one ok call arrives while the panel is still on screen; without
        // one, no call arrives.
        EXPECT_EQ(delegate->calls, withDelegate ? std::vector<std::string>{"ok"} : std::vector<std::string>{});
        EXPECT_EQ(delegate->panelShowingAtCall, withDelegate);
        // Closing removes both the backdrop and the panel, and with no other owner left the weak
        // pointer expires.
        EXPECT_TRUE(window->subviews().empty()) << "panel and backdrop are gone";
        EXPECT_TRUE(panel.expired()) << "nothing keeps a closed panel";
    }
}

TEST_F(TMAlertViewTest, APanelWithoutBoxPicturesHasNoBoxToTap)
{
    // Empty third and fourth tips, with the disclaimer's empty caption and null pictures.
    const std::string tips[4] = {"1.免责", "2.声明", "", ""};
    auto panel = makeDisclaimer(tips);
    EXPECT_FALSE(panel->checkImage());
    EXPECT_FALSE(panel->tipButton());
    panel->show();
    env.fastForwardBy(kPopInSeconds);

    const kit::Point origin = panel->frame().origin;
    // Taps land on the centre of where the box would be (95 + 8.5, 128 + 8.5) and inside the
    // caption band; calling the handler directly checks that it also does nothing without
    // pictures.
    touch.tap({origin.x + 95 + 8.5, origin.y + 128 + 8.5}); // where the box would be
    touch.tap({origin.x + 200, origin.y + 136});            // where the caption would be
    panel->onClickedCheck();

    // Nothing is toggled, nothing is stored, and the panel is still shown.
    EXPECT_FALSE(panel->isChecked());
    EXPECT_TRUE(storedCheck().isNothing());
    EXPECT_TRUE(panel->superview());
}

TEST_F(TMAlertViewTest, RemakeContentStacksTipsByTheirHeight)
{
    // Fixed metrics: a Chinese character of 11 points is 11 wide, so 23 fit
    // in 259 points; a line is 13.2 high and labels round up.
    const auto characters = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "字";
        }
        return text;
    };
    // Thirty characters wrap to two lines (26.4, rounded up to 27), fifty wrap to three (39.6,
    // rounded up to 40), and the short tips take one line of 14.
    const std::string texts[4] = {characters(30), "短的一条", characters(50), "最后一条"};
    auto panel = makeDisclaimer(texts);
    // remakeContent stacks the tips 5 apart from y 51: 51 + 27 + 5 = 83, 83 + 14 + 5 = 102 and 102
    // + 40 + 5 = 147; the labels are 259 wide, inset 10 on each side of 271.
    panel->remakeContent();

    // It also moves the title to x 0 and the light bulb to x 78.
    EXPECT_EQ(panel->alertViewTitle()->frame(), (Rect{0, 14, 271, 16}));
    EXPECT_EQ(panel->dengpao()->frame(), (Rect{78, 11, 17, 18}));
    EXPECT_EQ(panel->oneContent()->frame(), (Rect{10, 51, 259, 27}));
    EXPECT_EQ(panel->twoContent()->frame(), (Rect{10, 51 + 27 + 5, 259, 14}));
    EXPECT_EQ(panel->threeContent()->frame(), (Rect{10, 83 + 14 + 5, 259, 40}));
    EXPECT_EQ(panel->fourContent()->frame(), (Rect{10, 102 + 40 + 5, 259, 14}));
    // The card keeps its size.
    EXPECT_EQ(panel->subviews()[0]->frame(), (Rect{0, 0, 271, 191}));
}

TEST_F(TMAlertViewTest, WrappedTipsStayInsideTheCardAndLowerWhatLiesBelowThem)
{
    // Fixed metrics: 23 Chinese characters of 11 points fit in 259 points,
    // a line is 13.2 high and labels round up.
    constexpr double kLine = 13.2;
    const auto characters = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "字";
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string tips[4];
        std::vector<Rect> tipFrames;
        // How many lines the tips wrapped onto, in all.
        int wrappedLines;
    };
    // In the second case each tip keeps its 20-point step and is lowered 13.2 for each extra line
    // above it: tip 2 and tip 3 by one line, tip 4 by three. The three extra lines in all give
    // grown = 39.6.
    const Case cases[] = {
        {"one line each: the tips keep their places",
         {"1.第一条", "2.第二条", "3.第三条", "4.第四条"},
         {{10, 51, 259, 14}, {10, 71, 259, 14}, {10, 91, 259, 14}, {10, 111, 259, 14}},
         0},
        {"a tip of two lines and one of three",
         {characters(30), "短的一条", characters(50), "最后一条"},
         {{10, 51, 259, 27},
          {10, 51 + 20 + kLine, 259, 14},
          {10, 71 + kLine + 20, 259, 40},
          {10, 91 + kLine + 20 + 2 * kLine, 259, 14}},
         3},
    };
    for (const Case& wrapping : cases) {
        SCOPED_TRACE(wrapping.name);
        auto panel = makeNotice(wrapping.tips);
        // wrapTipsInCard grows the card and moves the caption, box, separator and button down by
        // the extra height.
        panel->wrapTipsInCard();

        const std::shared_ptr<kit::Label> tips[4] = {panel->oneContent(), panel->twoContent(), panel->threeContent(),
                                                     panel->fourContent()};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(sameRect(tips[i]->frame(), wrapping.tipFrames[std::size_t(i)])) << "tip " << i;
        }
        const double grown = wrapping.wrappedLines * kLine;
        EXPECT_TRUE(sameRect(panel->tipContent()->frame(), {0, 131 + grown, 271, 11}));
        EXPECT_TRUE(sameRect(panel->tipButton()->frame(), {0, 131 + grown, 271, 11}));
        EXPECT_TRUE(sameRect(panel->checkImage()->frame(), {95, 128 + grown, 17, 17}));
        EXPECT_TRUE(sameRect(panel->subviews()[11]->frame(), {0, 150 + grown, 271, 0.5})) << "separator";
        EXPECT_TRUE(sameRect(panel->okContent()->frame(), {0, 151 + grown, 271, 40}));
        EXPECT_TRUE(sameRect(panel->subviews()[0]->frame(), {0, 0, 271, 191 + grown})) << "card";
        // The panel's bounds stay 271 by 271 while the card, at most 230.6 here, still fits inside
        // them.
        EXPECT_EQ(panel->bounds().size, (kit::Size{271, 271}));

        // Shown, the grown card is what is centred.
        panel->show();
        env.fastForwardBy(kPopInSeconds);
        // Centring uses the grown card: (568 − 230.6) / 2 = 168.7 in the wrapped case.
        EXPECT_TRUE(sameRect(panel->frame(), {24.5, (568 - 191 - grown) / 2, 271, 271}));
        // Closing each panel leaves the window empty for the next case.
        panel->onClickedOk();
    }
}

TEST_F(TMAlertViewTest, ACardOutgrowingThePanelGrowsThePanel)
{
    std::string longTip;
    for (int i = 0; i < 80; ++i) {
        longTip += "字";
    }
    // Four tips of 80 characters wrap to four lines each, making the card taller than
    // kTipPanelHeight.
    auto panel = makeNotice({longTip, longTip, longTip, longTip});
    panel->wrapTipsInCard();

    const Rect card = panel->subviews()[0]->frame();
    EXPECT_GT(card.height(), TMAlertView::kTipPanelHeight);
    // The panel's height then grows to the card's, and the button's bottom stays within the card.
    EXPECT_EQ(panel->bounds().size, (kit::Size{271, card.height()}));
    EXPECT_LE(panel->okContent()->frame().maxY(), card.maxY() + 1e-9);
}

TEST_F(TMAlertViewTest, CodePanelLayout)
{
    auto panel = makeCodePanel();
    panel->showCodeView();
    env.fastForwardBy(kPopInSeconds);

    // The code panel is 300 high and centred as a whole: (568 − 300) / 2 = 134.
    EXPECT_EQ(panel->frame(), (Rect{24.5, (568 - 300) / 2.0, 271, 300}));
    EXPECT_EQ(window->subviews().back(), panel);
    EXPECT_EQ(panel->alertViewTitle()->text(), "我的二维码");
    EXPECT_EQ(panel->alertViewTitle()->frame(), (Rect{0, 14, 271, 16}));
    EXPECT_EQ(panel->codeImgView()->frame(), (Rect{55, 50, 160, 160}));
    EXPECT_EQ(panel->codeImgView()->image(), panel->codeImg());
    EXPECT_EQ(panel->oneContent()->frame(), (Rect{45, 210, 180, 30}));
    EXPECT_EQ(panel->oneContent()->textAlignment(), kit::TextAlignment::Center);
    // Cancel fills the left half with tag 0 and save the right half with tag 1, both in the bottom
    // 40 points (260 + 40 = 300).
    EXPECT_EQ(panel->cancelButton()->frame(), (Rect{0, 260, 135, 40}));
    EXPECT_EQ(panel->cancelButton()->tag(), 0);
    EXPECT_EQ(panel->cancelButton()->currentTitle(), "取消");
    EXPECT_EQ(panel->saveButton()->frame(), (Rect{135, 260, 135, 40}));
    EXPECT_EQ(panel->saveButton()->tag(), 1);
    EXPECT_EQ(panel->saveButton()->currentTitle(), "保存");
    EXPECT_EQ(panel->saveButton()->currentTitleColor(), kit::Color::rgb(112, 166, 35));

    // Inside the code image, a white square of 43 at 58 frames the 35-point avatar 4 points in on
    // each side.
    const auto& inCode = panel->codeImgView()->subviews();
    ASSERT_EQ(inCode.size(), 2u);
    EXPECT_EQ(inCode[0]->frame(), (Rect{58, 58, 43, 43}));
    EXPECT_EQ(inCode[0]->backgroundColor(), kit::Color::white());
    EXPECT_EQ(inCode[1]->frame(), (Rect{62, 62, 35, 35}));
}

TEST_F(TMAlertViewTest, SaveTellsTheDelegateFirstAndCancelOnlyCloses)
{
    const auto save = [](const TMAlertView& panel) { return panel.saveButton(); };
    const auto cancel = [](const TMAlertView& panel) { return panel.cancelButton(); };
    for (const bool saving : {true, false}) {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto panel = makeCodePanel();
        panel->setTMAlertDelegate(delegate);
        delegate->panel = panel;
        panel->showCodeView();
        env.fastForwardBy(kPopInSeconds);

        // Save tells the delegate while the panel is still shown and then closes it; cancel closes
        // with no callback.
        touch.tap(saving ? save(*panel) : cancel(*panel));

        EXPECT_EQ(delegate->calls, saving ? std::vector<std::string>{"save"} : std::vector<std::string>{});
        EXPECT_EQ(delegate->panelShowingAtCall, saving);
        EXPECT_FALSE(panel->superview());
        // Closing also clears the panel's backdrop reference, and nothing is left on the window.
        EXPECT_FALSE(panel->backImageView());
        EXPECT_TRUE(window->subviews().empty());
    }
}

TEST_F(TMAlertViewTest, ACodePanelWithoutBothTitlesHasNoButtons)
{
    // Leaving either title empty removes both buttons, not just the one without a title.
    const std::pair<std::string, std::string> titles[] = {{"", "取消"}, {"保存", ""}};
    for (const auto& [save, cancel] : titles) {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto panel = makeCodePanel(save, cancel);
        panel->setTMAlertDelegate(delegate);
        panel->showCodeView();
        env.fastForwardBy(kPopInSeconds);
        EXPECT_FALSE(panel->saveButton());
        EXPECT_FALSE(panel->cancelButton());

        const kit::Point origin = panel->frame().origin;
        // Taps in the bottom row where the buttons would be close nothing and call nothing, so the
        // test removes the panel and backdrop itself before the next case.
        touch.tap({origin.x + 200, origin.y + 280});
        touch.tap({origin.x + 60, origin.y + 280});
        EXPECT_TRUE(panel->superview());
        EXPECT_TRUE(delegate->calls.empty());
        panel->removeFromSuperview();
        panel->backImageView()->removeFromSuperview();
    }
}

TEST_F(TMAlertViewTest, TheAvatarIsTheGivenPictureElseTheUsersRemotePicture)
{
    // The stored icon address is what the panel fetches when it has no usable picture; the fetcher
    // records each request and returns no data.
    MyUserDefault::standardUserDefaults().setUserIconUrlStr(kit::Value("http://img.example/u/7.png"));
    std::vector<std::string> loaded;
    SDWebCacheCategory::setFetcher([&](const std::string& address) -> std::optional<kit::Bytes> {
        loaded.push_back(address);
        return std::nullopt;
    });
    const auto avatarOf = [](const TMAlertView& panel) {
        return std::static_pointer_cast<kit::ImageView>(panel.codeImgView()->subviews()[1]);
    };

    const auto icon = named("appIcon.png");
    // Valid picture bytes are decoded and shown, checked by width and centre pixel, and no fetch
    // is made.
    auto withPicture = makeCodePanel("保存", "取消", icon->pngData());
    const auto shown = avatarOf(*withPicture)->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelWidth(), icon->pixelWidth());
    EXPECT_EQ(shown->pixelAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2),
              icon->pixelAt(icon->pixelWidth() / 2, icon->pixelHeight() / 2));
    EXPECT_TRUE(loaded.empty());

    auto withoutPicture = makeCodePanel();
    EXPECT_EQ(avatarOf(*withoutPicture)->image(), named("touxiang2.png"));
    // Bytes that do not decode fall back to the placeholder, the same as empty ones.
    auto withBrokenPicture = makeCodePanel("保存", "取消", kit::Bytes{0x89, 'P', 'N', 'G'});
    EXPECT_EQ(avatarOf(*withBrokenPicture)->image(), named("touxiang2.png"));
    // The two fallback panels' requests show up only after the loop runs to idle, one request for
    // each panel.
    env.runUntilIdle();
    EXPECT_EQ(loaded, (std::vector<std::string>{"http://img.example/u/7.png", "http://img.example/u/7.png"}));
}

TEST_F(TMAlertViewTest, TheShownCodeReadsBackAsTheInvitationLink)
{
    auto panel = makeCodePanel();
    panel->showCodeView();
    env.fastForwardBy(kPopInSeconds);

    // Rendering the whole screen and reading codes from its pixels checks that the shown code,
    // with the avatar over it, still decodes to exactly the link.
    kit::Renderer renderer(kit::Screen::main());
    const auto screen = renderer.renderImage();
    ASSERT_TRUE(screen);
    EXPECT_EQ(readQRCodes(*screen), std::vector<std::string>{kInvitationLink});
}

TEST_F(TMAlertViewTest, APanelCoversTheTopMostPresentedController)
{
    // A root controller with a second controller presented on top without animation; the loop is
    // run to idle so the presentation has taken effect before the check.
    auto root = kit::ViewController::create();
    root->showAsRootOf(window);
    auto presented = kit::ViewController::create();
    root->presentViewController(presented, false);
    env.runUntilIdle();
    ASSERT_EQ(TMAlertView::appRootViewController(), presented);

    auto panel = makeNotice();
    panel->show();

    // The panel and its backdrop go onto the presented controller's view, and the backdrop covers
    // that view, leaving the root's view empty.
    EXPECT_EQ(panel->superview(), presented->view());
    EXPECT_EQ(panel->backImageView()->superview(), presented->view());
    EXPECT_EQ(panel->backImageView()->frame(), presented->view()->bounds());
    EXPECT_TRUE(root->view()->subviews().empty());
}

}
