/*
 * Tests that an alert built on the toolkit's alert view passes the tapped button's index on to its
 * own delegate while registering itself as the toolkit delegate. ClickRecorder captures each
 * callback, the fixture builds three-button alerts on a key window, and the touch driver taps
 * buttons by their titles.
 */
#include "Presentation/RvAlertView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ClickRecorder : public RvAlertViewDelegate {
public:
    // Records the alert and the index in parallel vectors, so entry i of one matches entry i of
    // the other.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override
    {
        alerts.push_back(&alert);
        indexes.push_back(buttonIndex);
    }
    std::vector<kit::AlertView*> alerts;
    std::vector<int> indexes;
};

class RvAlertViewTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();

    // Buttons are added in this order, so their indexes are 0, 1 and 2; the tests tap by title and
    // expect those numbers.
    static std::shared_ptr<RvAlertView> makeAlert()
    {
        auto alert = RvAlertView::create("提示", "确定要退出吗？");
        alert->addButtonWithTitle("取消");
        alert->addButtonWithTitle("确定");
        alert->addButtonWithTitle("稍后");
        return alert;
    }
};

TEST_F(RvAlertViewTest, TappedIndexReachesTheDelegateUnchanged)
{
    auto recorder = std::make_shared<ClickRecorder>();
    auto alert = makeAlert();
    alert->setRvAlertViewDelegate(recorder);
    EXPECT_EQ(alert->rvAlertViewDelegate(), recorder);
    // The toolkit delegate is the alert itself, which is how a tap reaches the delegate set above.
    EXPECT_EQ(alert->delegate().get(), static_cast<kit::AlertViewDelegate*>(alert.get()));

    alert->show();
    // Tapping the third title must give index 2, with no shift for a cancel-style button.
    ASSERT_TRUE(touch.tapAlertButton("稍后"));
    EXPECT_EQ(recorder->indexes, (std::vector<int>{2}));
    EXPECT_EQ(recorder->alerts, (std::vector<kit::AlertView*>{alert.get()}));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(RvAlertViewTest, ShownAlertLivesWithoutItsCallerAndIgnoresAGoneDelegate)
{
    auto recorder = std::make_shared<ClickRecorder>();
    {
        auto alert = makeAlert();
        alert->setRvAlertViewDelegate(recorder);
        alert->show();
    }
    ASSERT_TRUE(touch.tapAlertButton("确定"));
    EXPECT_EQ(recorder->indexes, (std::vector<int>{1}));

    auto orphan = makeAlert();
    {
        auto gone = std::make_shared<ClickRecorder>();
        orphan->setRvAlertViewDelegate(gone);
    }
    env.fastForwardBy(1);
    orphan->show();
    EXPECT_EQ(orphan->rvAlertViewDelegate(), nullptr);
    // With its delegate gone, the tap must still close the alert and must not reach the first
    // recorder, whose log stays at one entry.
    ASSERT_TRUE(touch.tapAlertButton("取消"));
    EXPECT_FALSE(orphan->isVisible());
    EXPECT_EQ(recorder->indexes, (std::vector<int>{1}));
}

}
