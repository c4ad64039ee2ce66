#pragma once

#include "ActivityCentre/ShareCell.h"
#include "ActivityCentre/ShareList.h"
#include "Foundation/Error.h"
#include "LB_Utilities/ReloadableListView.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "Services/ShareContent.h"
#include "Services/SocialSharing.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"

#include <memory>
#include <optional>
#include <string>

// The share-to-earn list "分享有奖", the third page of the activity centre:
// the operator's entries, a page at a time (ShareList), each in a ShareCell
// with a praise and a share button. Share opens the sharing client's sheet
// with the entry's platforms (ShareSheetBuilder); a share the client reports
// as done asks the service for its reward, shows it in the toast and marks
// the platform on the device (ShareMarks). Praise shows at once and asks the
// service, which may answer with an alert of the beans it paid; a second
// praise offers the share sheet instead. The service decides every reward.
//
// Created once with the activity centre's view, which holds it; it asks for
// page 1 at once. The page request follows the shared time-out rule (two
// resends, then the network alert, whose button asks again) and clears its
// request flag on every other outcome. The sheet shows over the screen that
// holds the list. Main thread only.
class ShareTableView : public ReloadableListView,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate,
                       public kit::AlertViewDelegate {
public:
    static constexpr const char* kSharedToast = "分享成功";
    static constexpr const char* kToastIcon = "icon_yes.png";
    static constexpr const char* kCoinIcon = "tipBean.png";
    static constexpr const char* kPraiseAlertTitle = "分享获取更多金豆";
    static constexpr const char* kAlreadyPraisedMessage = "您已经点赞过了，分享内容可获得更多金豆奖励";
    // "%d" stands for the beans the praise earned.
    static constexpr const char* kPraiseRewardMessage = "通过点赞获取%d 金豆奖励，分享内容可获取更多金豆奖励";
    static constexpr const char* kEnoughTitle = "赚够了";
    static constexpr const char* kShareTitle = "分享";
    static constexpr int kShareButtonIndex = 1;
    // The sharing client's authorisation view style.
    static constexpr int kAuthViewStyle = 2;

    static std::shared_ptr<ShareTableView> create(const kit::Rect& frame);
    ShareTableView(Token token, const kit::Rect& frame);

    // Starts again from page 1; the rows shown stay until its reply.
    void initObjects() override;
    // A list without entries loads again when its page is chosen.
    bool needsLoadWhenChosen() const override { return list_.isEmpty(); }

    const ShareList& list() const { return list_; }
    const std::vector<kit::Value>& allShares() const { return list_.entries(); }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    // The praise alert shown last.
    const std::shared_ptr<kit::AlertView>& tipAlert() const { return tipAlert_; }
    // The cell showing `row`, when it is on screen.
    std::shared_ptr<ShareCell> visibleCell(int row);

    void sendRequestForShare();
    void onClickedShare(kit::Control& sender);
    void onClickedPraise(kit::Control& sender);
    // Shares `content` to one platform; a share the client reports as done
    // asks for its reward.
    void clickHandlerWithShareContent(const kit::ShareContent& content, kit::SharePlatform platform,
                                      const kit::Value& authOptions, const std::string& markKey,
                                      const kit::Value& entryId, int taskId);
    void sendShareState(const std::string& markKey, const kit::Value& entryId, int taskId);
    void sendRequestForPraiseWithId(const kit::Value& entryId);

    // TableViewDataSource and TableViewDelegate.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // AlertViewDelegate: the praise alerts and the network alert.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::shared_ptr<ShareTableView> self();
    void build();
    void loadFirstPage();
    void send(const ShareList::Ticket& ticket);
    void takePage(const ShareList::Ticket& ticket, const std::optional<ActivityUI::SharePage>& page);
    void pageFailed(const ShareList::Ticket& ticket, const kit::Error& error);
    void endRequest();
    std::shared_ptr<ShareCell> filledCell(int row);
    void openShareSheet(int row);
    void showPraiseAlert(const std::string& message);
    void takeReward(const std::string& markKey, const std::optional<int>& gold);
    void takePraise(const kit::Value& entryId, const std::optional<ActivityUI::PraiseReward>& praise);
    // The screen that holds the list, which the sharing client shows over.
    std::shared_ptr<kit::ViewController> container() const;

    ShareList list_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<kit::Button> markBtn_;
    std::shared_ptr<kit::AlertView> tipAlert_;
    // A share's reward and a praise, each sent again as it was until the
    // service answers.
    ActionRequest shareReward_;
    ActionRequest praise_;
};
