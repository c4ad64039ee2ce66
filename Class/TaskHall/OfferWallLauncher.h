#pragma once

#include "Foundation/Value.h"
#include "Presentation/TMAlertView.h"
#include "Presentation/TMAlertViewDelegate.h"
#include "Services/OfferWall.h"
#include "Services/OfferWallDelegate.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>

// Opens the offer walls of the task hall. A tapped tile names its network's
// wall: unless the user has asked not to be reminded ("JFQIsCheck" 1), a
// notice panel first explains how rewards work, its tips wrapped inside the
// panel, and its button opens the wall. Opening hands the network's client its identifiers (AppConfig) and
// the user's id, shows the wall over the task hall, and reports the opening
// to the web service (QuenmoorUI/jfqClick) with the network's statistics
// name; names of networks the application does not host open nothing and
// are reported without a dictionary. The report's reply and failures are
// ignored, and no wall is asked for points (the "易积分" client fetches its
// starting score for itself).
//
// The "艾德" wall controller is made at its first opening and reused; a
// "趣米" wall is made anew at each opening and held until the next. From the
// first "万普" opening on, the task hall observes that client's two
// notifications, which need no answer. The launcher answers the walls'
// questions: the "点入" application key, the user id, and the task hall as
// the controller to show from.
//
// The task hall owns the launcher; the launcher holds the screen weakly.
// Main thread only.
class OfferWallLauncher : public TMAlertViewDelegate,
                          public kit::OfferWallDelegate,
                          public std::enable_shared_from_this<OfferWallLauncher> {
public:
    static constexpr const char* kNoticeTitle = "奖励来之不易，请仔细阅读";
    static constexpr const char* kNoticeTipOne = "1.按要求完成Marvik任务后，请返回zoMarvik领取金豆";
    static constexpr const char* kNoticeTipTwo = "2.若体验后未及时赠送金豆，请多次或隔天体验";
    static constexpr const char* kNoticeTipThree = "3.首次安装才有奖励，各频道的相同应用只奖励一次";
    static constexpr const char* kNoticeTipFour = "4.获取的金豆奖励，可在“我的Marvik-收支明细”查看";
    static constexpr const char* kNoticeCaption = "不再提示";
    static constexpr const char* kNoticeButton = "好的，我知道了";
    // The channel the networks' clients are given.
    static constexpr const char* kChannel = "zomarvik";
    static constexpr int kQumiAppChannel = 1000;
    static constexpr int kLimeiAdUnitType = 3;
    static constexpr double kChukongWallScale = 0.9;

    // The value of "JFQIsCheck" after the user ticked "不再提示".
    static constexpr int kNoticeSilenced = 1;
    static constexpr int kNoticeShown = 0;

    // `screen` is the task hall, which the walls are shown from.
    static std::shared_ptr<OfferWallLauncher> create(std::weak_ptr<kit::ViewController> screen);

    explicit OfferWallLauncher(std::weak_ptr<kit::ViewController> screen);

    // Who hears of the notice's button; the launcher itself unless set. A
    // delegate set here passes the button on to onClickedTMAlerViewButton().
    void setNoticeDelegate(std::weak_ptr<TMAlertViewDelegate> delegate) { noticeDelegate_ = std::move(delegate); }

    // The tile of the wall named `name` was tapped.
    void showTipAction(const std::string& name);
    // The notice's button: opens the wall of the tile tapped last.
    void onClickedTMAlerViewButton() override;
    // Opens the wall named `name` and reports the opening.
    void showJFQ(const std::string& name);
    // Sends the report of an opening for the statistics name under "name"
    // in `dic`; without one (`dic` may be nothing) the count is anonymous.
    // The session comes from the store, as in every request of the module.
    static void requestToSumJFQClick(const kit::Value& dic);

    std::string offerWallApplicationKey(kit::OfferWall& wall) override;
    std::string offerWallUserId(kit::OfferWall& wall) override;
    std::shared_ptr<kit::ViewController> offerWallViewController(kit::OfferWall& wall) override;

    const std::string& jfqName() const { return jfqName_; }
    const std::string& userId() const { return userId_; }
    const std::shared_ptr<kit::OfferWall>& cachedWallController() const { return cachedWallController_; }
    const std::shared_ptr<kit::OfferWall>& heldWall() const { return heldWall_; }

private:
    // One row of the wall-opening table.
    struct Network {
        const char* tileName;
        const char* statisticsName;
        void (OfferWallLauncher::*open)();
    };
    static const Network* networkNamed(const std::string& name);

    void openYouMi();
    void openDianRu();
    void openDuoMeng();
    void openYiJiFen();
    void openLiMei();
    void openWanPu();
    void openMiDi();
    void openAiPu();
    void openAiDe();
    void openChuKong();
    void openAnWo();
    void openQuMi();
    void observeWanPuNotifications();

    std::shared_ptr<kit::ViewController> screen() const { return screen_.lock(); }
    // Where the walls that cover the whole screen show: over the hall's
    // covering navigation (the one holding the root tab bar), in the window
    // the hall shows in.
    std::shared_ptr<kit::ViewController> coveringController() const;
    std::shared_ptr<kit::Window> hallWindow() const;
    std::shared_ptr<kit::OfferWall> makeWall(const char* network, kit::Value identifiers = kit::Value::dictionary());

    std::weak_ptr<kit::ViewController> screen_;
    std::weak_ptr<TMAlertViewDelegate> noticeDelegate_;
    std::string jfqName_;
    std::string userId_;
    std::shared_ptr<kit::OfferWall> cachedWallController_;
    std::shared_ptr<kit::OfferWall> heldWall_;
};
