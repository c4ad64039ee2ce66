#pragma once

#include "Presentation/HeadToolBar.h"
#include "TaskHall/Guise.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

#include <memory>

// The detail screen of a featured card, pushed by the task hall: the top bar
// "任务详情" with a back button, the card's text, and one green button. The
// button opens the card's page in the browser; a card without a page acts
// by its title instead: "经营学徒" shows a toast, "每日签到" a local alert.
// Neither sends a request nor changes the bean balance.
//
// The screen owns its card and lives from its push until the back button
// pops it. Main thread only.
class GarnishedDetailController : public kit::ViewController, public kit::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "任务详情";
    static constexpr const char* kBackTitle = "返回";
    static constexpr int kBackButtonTag = 1;
    static constexpr double kMarginPoints = 7;
    static constexpr double kButtonHeight = 44;
    static constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kButtonColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kButtonPressedColor = kit::Color::rgb(160, 210, 90);

    static constexpr const char* kApprenticeButtonTitle = "我要收学徒";
    static constexpr const char* kApprenticeToast = "金豆不足，请先赚取金豆再收学徒！";
    static constexpr const char* kSignInButtonTitle = "立即签到";
    static constexpr const char* kSignInAlertTitle = "温馨提示";
    static constexpr const char* kSignInAlertMessage = "恭喜你获取3000金豆奖励";
    static constexpr const char* kSignInAlertButton = "我知道了";

    static std::shared_ptr<GarnishedDetailController> initWithGuise(std::shared_ptr<const Guise> guise);

    explicit GarnishedDetailController(std::shared_ptr<const Guise> guise);

    void viewDidLoad() override;

    // The button's three possible actions.
    void skipToWeb();
    void showToast();
    void showAlertView();
    // Pops the screen when the sender is the back button (tag 1).
    void onClickBackBtn(kit::Control& sender);

    const std::shared_ptr<const Guise>& guise() const { return guise_; }
    const std::shared_ptr<HeadToolBar>& headView() const { return headView_; }
    const std::shared_ptr<kit::Label>& contentLab() const { return contentLab_; }
    // Nothing for a card without a page whose title is neither of the two above.
    const std::shared_ptr<kit::Button>& actionButton() const { return actionButton_; }

private:
    std::shared_ptr<GarnishedDetailController> self();
    // Lays the text and the button out under the top bar.
    void initWithView();
    void addHeadView();
    void addActionButton(double y);

    std::shared_ptr<const Guise> guise_;
    std::shared_ptr<HeadToolBar> headView_;
    std::shared_ptr<kit::Label> contentLab_;
    std::shared_ptr<kit::Button> actionButton_;
};
