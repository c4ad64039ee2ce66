/*
 * Checks AlertView and ActionSheet. It covers button indexes and titles, layout, and the delegate
 * order of clicked and willDismiss at the tap with didDismiss after the fade. Only one alert is
 * visible at a time and the rest wait in a queue. Taps during the fade-in never reach the buttons,
 * and a Deliberate alert also holds its buttons back for kDeliberateSeconds once fully shown,
 * taking every touch meanwhile. TouchDriver finds alert buttons by title and taps them, and the
 * Recorder writes each callback into the fixture's log.
 */
#include "UI/AlertView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/ActionSheet.h"
#include "UI/AlertChrome.h"
#include "UI/Button.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

using Log = std::vector<std::string>;

// Writes down what an alert or a sheet tells it, with the alert's tag.
class Recorder : public AlertViewDelegate, public ActionSheetDelegate {
public:
    // Keeps a reference to the log, so the log must outlive the recorder.
    explicit Recorder(Log& log) : log_(log) {}

    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override { note("clicked", alert.tag(), index); }
    void alertViewWillDismissWithButtonIndex(AlertView& alert, int index) override
    {
        note("willDismiss", alert.tag(), index);
    }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override
    {
        note("didDismiss", alert.tag(), index);
    }
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) override
    {
        note("sheetClicked", sheet.tag(), index);
    }
    void actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, int index) override
    {
        note("sheetDidDismiss", sheet.tag(), index);
    }

private:
    void note(const std::string& what, int tag, int index)
    {
        // Entries read as "what tag:index", for example "clicked 300001:2".
        log_.push_back(what + " " + std::to_string(tag) + ":" + std::to_string(index));
    }
    Log& log_;
};

class AlertViewTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    // Declared before recorder, which holds a reference to it, so the log is built first and
    // destroyed last.
    Log log;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(log);

    // The cancel title takes index 0 and the other titles follow from index 1.
    std::shared_ptr<AlertView> makeAlert(int tag, std::vector<std::string> others = {"点击刷新"})
    {
        auto alert = AlertView::create("提示", "网络不给力，请再试试吧", recorder, std::string("取消"), std::move(others));
        alert->setTag(tag);
        return alert;
    }
};

TEST_F(AlertViewTest, ButtonIndexesAndTheTappedIndexReachTheDelegate)
{
    auto alert = makeAlert(300001, {"点击刷新", "设置"});
    // Cancel is 0, then the two others at 1 and 2. An index past the end gives an empty title, and
    // an added button takes the next index, 3.
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "设置");
    EXPECT_EQ(alert->buttonTitleAtIndex(3), "");
    EXPECT_EQ(alert->addButtonWithTitle("更多"), 3);

    alert->show();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(AlertView::visibleAlert(), alert);
    // The panel is centred over the whole screen in front of the app's window.
    const Rect panel = alert->panel()->frame();
    EXPECT_DOUBLE_EQ(panel.midX(), 160);
    EXPECT_DOUBLE_EQ(panel.midY(), 284);
    // While the alert fades in, its window is not the hit target; once faded in, it takes touches
    // everywhere on the screen.
    EXPECT_NE(Screen::main().hitTest({5, 5}), alert->window()) << "no touch while it is presented";
    env.fastForwardBy(AlertChrome::kFadeSeconds);
    EXPECT_EQ(Screen::main().hitTest({5, 5}), alert->window());

    ASSERT_TRUE(touch.tapAlertButton("设置"));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(log, (Log{"clicked 300001:2", "willDismiss 300001:2"}));
    env.fastForwardBy(1);
    // didDismiss arrives only after the fade-out, here within one second of virtual time.
    EXPECT_EQ(log, (Log{"clicked 300001:2", "willDismiss 300001:2", "didDismiss 300001:2"}));
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    EXPECT_FALSE(touch.tapAlertButton("设置"));
}

TEST_F(AlertViewTest, TwoButtonsSitSideBySideWithCancelOnTheLeft)
{
    auto alert = makeAlert(1);
    alert->show();
    const auto cancel = TouchDriver::findAlertButton("取消");
    const auto other = TouchDriver::findAlertButton("点击刷新");
    ASSERT_TRUE(cancel && other);
    // Each button's tag is its index, and with two buttons cancel sits on the left in the same
    // row.
    EXPECT_EQ(cancel->tag(), 0);
    EXPECT_EQ(other->tag(), 1);
    EXPECT_DOUBLE_EQ(cancel->frame().minY(), other->frame().minY());
    EXPECT_LT(cancel->frame().minX(), other->frame().minX());
    touch.tapAlertButton("取消");
    EXPECT_EQ(log.front(), "clicked 1:0");
}

TEST_F(AlertViewTest, AClickArrivingWhileTheAlertIsPresentedNeverReachesItsButtons)
{
    auto alert = makeAlert(5);
    alert->show();
    const auto button = TouchDriver::findAlertButton("点击刷新");
    ASSERT_TRUE(button);

    // The second click of the double-click that opened it.
    touch.tap(button);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(alert->isVisible());

    touch.wait(AlertChrome::kFadeSeconds);
    touch.tap(button);
    // After kFadeSeconds the same button answers.
    EXPECT_EQ(log.front(), "clicked 5:1");
}

TEST_F(AlertViewTest, ADeliberateAlertTakesNoTapUntilItHasBeenFullyShownForHalfASecond)
{
    auto alert = makeAlert(6);
    alert->setButtonReadiness(AlertView::ButtonReadiness::Deliberate);
    alert->show();
    const auto button = TouchDriver::findAlertButton("点击刷新");
    ASSERT_TRUE(button);
    // The screen under the alert is one big button.
    auto under = Button::create(window->bounds());
    int tapsUnder = 0;
    under->addAction("tapped", ControlEvents::TouchUpInside, [&tapsUnder](Control&) { ++tapsUnder; });
    window->addSubview(under);

    // Taps at these times after show(): while it fades in, and after.
    const double ready = AlertChrome::kFadeSeconds + AlertView::kDeliberateSeconds;
    double now = 0;
    for (const double at : {0.0, 0.05, 0.15, 0.25, 0.35, 0.45, 0.6, ready - 0.01}) {
        SCOPED_TRACE(at);
        // The times are offsets from show(), so each wait covers only the gap since the previous
        // tap.
        touch.wait(at - now);
        now = at;
        touch.tap(button);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(button->titleColor(button->state()), AlertChrome::kDisabledColor) << "held back, it shows grey";
    }
    EXPECT_EQ(tapsUnder, 0) << "the alert takes every touch while it holds its buttons back";

    // A press begun while the buttons were held back answers nothing.
    touch.press(button);
    touch.wait(0.02);
    touch.release();
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(button->titleColor(button->state()), AlertChrome::kButtonColor);
    touch.tap(button);
    EXPECT_EQ(log.front(), "clicked 6:1");
}

// A queued Deliberate alert counts its hold from when it actually appears, not from its show()
// call.
TEST_F(AlertViewTest, ADeliberateAlertHoldsItsButtonsBackFromItsOwnShowingWhenItWaitedItsTurn)
{
    auto first = makeAlert(1);
    auto second = makeAlert(2, {"立即兑换"});
    second->setButtonReadiness(AlertView::ButtonReadiness::Deliberate);
    first->show();
    second->show();
    touch.wait(AlertView::kDeliberateSeconds + AlertChrome::kFadeSeconds);
    ASSERT_TRUE(touch.tapAlertButton("点击刷新"));
    touch.wait(AlertChrome::kFadeSeconds);
    ASSERT_TRUE(second->isVisible());

    const auto button = TouchDriver::findAlertButton("立即兑换");
    ASSERT_TRUE(button);
    // Measured from when the second alert began to show, this tap comes 0.01 s before its buttons
    // are ready, so only the first alert's three entries are in the log.
    touch.wait(AlertChrome::kFadeSeconds + AlertView::kDeliberateSeconds - 0.01);
    touch.tap(button);
    EXPECT_EQ(log.size(), 3u) << "only the first alert was answered";
    touch.wait(0.02);
    touch.tap(button);
    env.fastForwardBy(1);
    EXPECT_EQ(log, (Log{"clicked 1:1", "willDismiss 1:1", "didDismiss 1:1", "clicked 2:1", "willDismiss 2:1",
                        "didDismiss 2:1"}));
}

TEST_F(AlertViewTest, ProgrammaticDismissDoesNotClick)
{
    auto alert = makeAlert(7);
    alert->show();
    alert->dismissWithClickedButtonIndex(0, false);
    // Dismissing in code sends willDismiss and didDismiss but never clicked.
    EXPECT_EQ(log, (Log{"willDismiss 7:0", "didDismiss 7:0"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(TouchDriver::findAlertButton("取消"), nullptr);
}

TEST_F(AlertViewTest, SecondAlertWaitsUntilTheFirstHasGone)
{
    auto first = makeAlert(1);
    auto second = makeAlert(2, {"立即更新"});
    first->show();
    second->show();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The second alert waits in the queue and has no findable buttons until the first has gone.
    EXPECT_EQ(AlertView::waitingAlerts(), (std::vector<std::shared_ptr<AlertView>>{second}));
    EXPECT_EQ(TouchDriver::findAlertButton("立即更新"), nullptr);

    // The first fades out before the second comes.
    touch.tapAlertButton("点击刷新");
    // The tap dismisses the first, but the second appears only once the first has faded out.
    EXPECT_FALSE(second->isVisible());
    env.fastForwardBy(1);
    EXPECT_TRUE(second->isVisible());
    touch.tapAlertButton("立即更新");
    env.fastForwardBy(1);
    EXPECT_EQ(log, (Log{"clicked 1:1", "willDismiss 1:1", "didDismiss 1:1", "clicked 2:1", "willDismiss 2:1",
                        "didDismiss 2:1"}));
}

TEST_F(AlertViewTest, DelegateThatIsGoneIsNotCalledAndTheQueueKeepsTheAlert)
{
    std::weak_ptr<AlertView> weakAlert;
    {
        auto alert = makeAlert(3);
        alert->show();
        weakAlert = alert;
    }
    ASSERT_FALSE(weakAlert.expired());
    // The delegate is released, so the tap reaches no one. The alert, kept alive only while it is
    // shown, is freed once dismissed.
    recorder.reset();
    EXPECT_TRUE(touch.tapAlertButton("点击刷新"));
    env.fastForwardBy(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(weakAlert.expired());
}

TEST_F(AlertViewTest, DelegateMayDismissAndShowAgainFromItsClick)
{
    // The shared network alert's pattern: the click dismisses without
    // animation and the same alert may be shown again at once.
    struct Reshow : AlertViewDelegate {
        int clicks = 0;
        void alertViewClickedButtonAtIndex(AlertView& alert, int index) override
        {
            ++clicks;
            alert.dismissWithClickedButtonIndex(index, false);
            if (clicks == 1) {
                alert.show();
            }
        }
    };
    auto reshow = std::make_shared<Reshow>();
    // No cancel title, so the only other button has index 0.
    auto alert = AlertView::create("提示", "网络不给力，请再试试吧", reshow, std::nullopt, {"点击刷新"});
    alert->show();
    touch.tapAlertButton("点击刷新");
    // After the first click the delegate showed the same alert again at once.
    EXPECT_TRUE(alert->isVisible());
    touch.tapAlertButton("点击刷新");
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(reshow->clicks, 2);
}

TEST_F(AlertViewTest, ActionSheetOrdersDestructiveOthersThenCancel)
{
    auto sheet = ActionSheet::create("分享到", recorder, std::string("取消"), std::string("删除"), {"相册", "拍照"});
    sheet->setTag(9);
    // The destructive button comes first at 0, the others take 1 and 2, and cancel comes last at
    // 3.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "相册");
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);

    auto view = View::create({0, 0, 320, 568});
    window->addSubview(view);
    sheet->showInView(view);
    env.fastForwardBy(ActionSheet::kSlideSeconds);
    const auto cancel = TouchDriver::findAlertButton("取消");
    ASSERT_NE(cancel, nullptr);
    // Cancel lies below the other buttons of the sheet.
    EXPECT_GT(TouchDriver::centerOf(*cancel).y, TouchDriver::centerOf(*TouchDriver::findAlertButton("拍照")).y);
    touch.tapAlertButton("拍照");
    env.fastForwardBy(1);
    // The tapped button is index 2, and the sheet reports only clicked and didDismiss.
    EXPECT_EQ(log, (Log{"sheetClicked 9:2", "sheetDidDismiss 9:2"}));
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

}
}
