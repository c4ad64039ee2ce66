#pragma once

#include "Foundation/Error.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIewDelegate.h"
#include "Presentation/ScreenRequests.h"
#include "UI/AlertView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"
#include "Wire/MyCenterUI.h"

#include <memory>
#include <optional>
#include <vector>

class HeadToolBar;
class MScrollVIew;
class NewUserTableCell;
class User;

namespace kit {
class Control;
class TableView;
class View;
}

// The root screen of the fourth tab, "我的Marvik": the head row (avatar,
// nickname, "Marvik号" and the bean balance) and the rows to the income log,
// the exchange records, the message centre and, while the task hall says the
// activity is on ("IsNeedActivityView" 1: the row comes and goes as the task
// hall stores it), the invitations. Each load asks GetUserInfo for the profile, keeps it as a
// shared User that the screens behind the rows are handed, and lays the
// badges out as AccountBadges works them out from the reply and the stored
// baselines. Coming back from a row's screen clears that row's badge at once;
// the next reply recomputes it. The top bar's "设置" opens settings, and
// "PushRewardList" opens the exchange records. The head row shows
// "Marvik号:" once the login has stored the user's number, and "金豆" with the
// last balance stored until a profile tells it; without either, the line
// does not show. Once a profile shows, the head row shows the balance that
// its owner (BeanBalance) stored whenever money moved (MoneyMoved): the
// balance of the latest request that told one, whatever order the replies
// come in; the tab asks for none itself.
//
// Requests: none goes out without a session; the tab then waits for the
// login. Time-outs follow TimeoutRetry; when it gives up, the shared network
// alert offers a retry. isRequesting() stays true from a send until its reply
// (or the giving up) has been handled, so that the tab bar does not load the
// tab twice. The tab's profile request ends whenever it disappears (another
// tab chosen, a row's screen pushed over it): a reply or time-out that comes
// later shows nothing and stops no other screen's loading animation, and the
// request the leave cut off goes again when the tab shows again.
//
// The root tab bar creates the screen once and keeps it for the whole run.
// Main thread only.
class NewUserCenterController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::AlertViewDelegate,
                                public MScrollVIewDelegate {
public:
    static constexpr const char* kTitle = "我的Marvik";
    static constexpr const char* kSettingTitle = "设置";
    static constexpr const char* kCompleteProfileText = "完善用户信息奖金豆";
    static constexpr int kNetAlertTag = 200001;
    static constexpr int kSettingButtonTag = 1;

    enum Row { kHeadRow = 0, kIncomeRow = 1, kRecordsRow = 2, kMessagesRow = 3, kInvitationsRow = 4 };

    static std::shared_ptr<NewUserCenterController> create();
    ~NewUserCenterController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    // Sets the rows up again and asks for the user's profile.
    void initWithObjects();

    // The profile of the last successful reply; nothing before one.
    const std::shared_ptr<User>& user() const { return user_; }
    int inviteCount() const { return inviteCount_; }
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<kit::TableView>& userTabel() const { return userTabel_; }
    // The cell of a row; nothing for a row the table does not have.
    std::shared_ptr<NewUserTableCell> cellAt(int row) const;

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    struct Reply {
        std::optional<MyCenterUI::UserInfo> info;
        std::shared_ptr<User> user;
    };

    std::shared_ptr<NewUserCenterController> self();
    void observeNotifications();
    void setViewContent();
    void buildCells();
    void requestToGetUserInfor();
    void loggedIn();
    std::shared_ptr<NewUserTableCell> makeRowCell(int row);
    static int rowsWanted();
    // Adds or takes away the invitations row as the stored flag now says.
    void followActivityFlag();
    void showInvitationsBadge(int invite);
    void moneyMoved();
    void userInfoReplied(const Reply& reply);
    void userInfoFailed(const kit::Error& error);
    void stopRequesting();
    void comeBack();
    void showUser();
    void showBadges(const MyCenterUI::UserInfo& info);
    void showStoredPicture();
    void initCellData();
    void onClickSettingBtn(kit::Control& sender);
    void getPushRewardList();
    void push(const std::shared_ptr<kit::ViewController>& screen);
    std::shared_ptr<kit::ViewController> screenForRow(int row);

    bool isRequesting_ = false;
    bool isFrist_ = false;
    bool waitingForLogin_ = false;
    // The profile request the last leave cut off, or one asked for while
    // away: sent when the tab shows again.
    bool sendOnReturn_ = false;
    int inviteCount_ = 0;
    long long logBetween_ = 0;
    int isNeedReload_ = 0;
    // The last reply's "Invite", for an invitations row added after it.
    std::optional<int> lastInvite_;
    TimeoutRetry timeOutCount_;
    ScreenRequests requests_;
    // Shows the loading animation from the first profile request until it
    // is answered or given up.
    LoadingClaim infoLoading_;
    std::shared_ptr<User> user_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<kit::View> bgView_;
    std::shared_ptr<kit::TableView> userTabel_;
    std::vector<std::shared_ptr<NewUserTableCell>> cells_;
};
