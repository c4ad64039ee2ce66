/*
 * Runs the account tab's root screen: a table whose cells are all built ahead in cells_, a head
 * row and one row per kRows entry, filled from GetUserInfo replies and from values kept in the
 * settings store. create() registers notification handlers; viewDidLoad builds the top bar, the
 * scroll view and the table; requestToGetUserInfor sends the profile read, whose reply or error
 * comes back through requests_ to userInfoReplied or userInfoFailed. isRequesting_,
 * waitingForLogin_, sendOnReturn_ and isFrist_ are shared by the send path, the login handler and
 * the appear and disappear calls, and decide when a request is sent, held back or sent again.
 * viewWillDisappear ends requests_ and comeBack reopens it, so a reply only reaches the screen
 * between the two.
 */
#include "MyAccount/NewUserCenterController.h"

#include "ActivityCentre/VisitViewController.h"
#include "Base/AppNotifications.h"
#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Community/MessageViewController.h"
#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/IsEmply.h"
#include "MyAccount/AccountBadges.h"
#include "MyAccount/IncomeViewController.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserTableCell.h"
#include "MyAccount/SettingViewController.h"
#include "MyAccount/User.h"
#include "Presentation/CoveringNavigation.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/SignedInAvatar.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "Wire/BeanBalance.h"
#include "Wire/MoneyMoved.h"

#include <array>
#include <utility>

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kPulledBackground = kit::Color::rgb(248, 248, 248);
constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
// The tab bar under the container, and what the status bar leaves from 7.0 on.
constexpr double kTabBarHeight = 51;
constexpr double kModernExtraHeight = 20;
// Makes the content one point taller than the scroll view's frame, so the content is never shorter
// than the frame.
constexpr double kContentOverhang = 1;
// The head row plus the income, records and messages rows; the invitations row makes a fifth,
// which is kInvitationsRow + 1.
constexpr int kRowTitleCount = 4;
// The stored IsNeedActivityView value that adds the invitations row.
constexpr int kActivityOn = 1;
constexpr const char* kCellIdentifier = "userCell";

// The title and icon of a non-head row; kRows is indexed by row - 1 because row 0 is the head row.
struct RowLook {
    const char* title;
    const char* icon;
};
constexpr std::array<RowLook, 4> kRows = {{
    {"收支明细", "icon_Income.png"},
    {"兑奖记录", "icon_Reward.png"},
    {"消息中心", "icon_Message.png"},
    {"邀请奖励", "icon_Visit.png"},
}};

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// No profile request goes out while this is false; the login later stores the session and posts
// the notification that resends.
bool hasSession()
{
    const kit::Value sid = settings().getSid();
    return !IsEmply::isEmply(sid);
}

}

// observeNotifications calls self(), which needs shared_from_this, so the handlers can only be
// registered once make_shared owns the screen.
std::shared_ptr<NewUserCenterController> NewUserCenterController::create()
{
    auto screen = std::make_shared<NewUserCenterController>();
    screen->observeNotifications();
    return screen;
}

// Takes away every handler registered with this screen as observer.
NewUserCenterController::~NewUserCenterController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<NewUserCenterController> NewUserCenterController::self()
{
    return std::static_pointer_cast<NewUserCenterController>(shared_from_this());
}

void NewUserCenterController::observeNotifications()
{
    // The handlers hold a weak pointer, so the notification centre does not keep the screen alive,
    // and a handler does nothing once the screen is gone.
    std::weak_ptr<NewUserCenterController> weak = self();
    auto& centre = kit::NotificationCenter::defaultCenter();
    centre.addObserver(weak, AppNotifications::kPushRewardListNotification, [weak](const kit::Notification&) {
        if (const auto strong = weak.lock())
            strong->getPushRewardList();
    });
    // Before the first login there is no session to ask with; the load that
    // found none goes out once the login has stored one.
    centre.addObserver(weak, AppNotifications::kLoggedInNotification, [weak](const kit::Notification&) {
        if (const auto strong = weak.lock())
            strong->loggedIn();
    });
    // The invitations row follows the task hall's word, also when it comes
    // after the table was built (a first launch without the network).
    centre.addObserver(weak, AppNotifications::kExtrasStoredNotification, [weak](const kit::Notification&) {
        if (const auto strong = weak.lock())
            strong->followActivityFlag();
    });
    centre.addObserver(weak, MoneyMoved::kNotification, [weak](const kit::Notification&) {
        if (const auto strong = weak.lock())
            strong->moneyMoved();
    });
}

void NewUserCenterController::moneyMoved()
{
    // Before the first profile the head row shows nothing to correct: the
    // profile shows the balance stored.
    const auto beans = BeanBalance::beans();
    if (!user_ || !beans)
        return;
    // user_ is the same User object handed to the profile screen, so that screen reads the new
    // balance too; the balance is narrowed to int.
    user_->setUserBean(static_cast<int>(*beans));
    if (const auto head = cellAt(kHeadRow))
        head->showBeans(*beans);
}

void NewUserCenterController::loggedIn()
{
    // The login stored the user's number.
    if (const auto head = cellAt(kHeadRow))
        head->showUserNumber(settings().getUserInvcode());
    // Sends the request that requestToGetUserInfor held back for want of a session; if none was
    // held back, nothing is sent.
    if (waitingForLogin_)
        requestToGetUserInfor();
}

// --- Building ------------------------------------------------------------------------

void NewUserCenterController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::clear());
    // The tab bar starts the first load as it chooses the tab, before the
    // view loads: that load is not sent a second time.
    if (!isRequesting_)
        initWithObjects();

    headBar_ = HeadToolBar::create(kTitle, "", nullptr, nullptr, kSettingTitle, namedImage("icon_setting.png"),
                                   namedImage("setting_sel.png"), kTopBarColor);
    if (const auto& setting = headBar_->rightBtn()) {
        setting->setTag(kSettingButtonTag);
        // The target is self(), a shared pointer to this screen, not the raw this.
        setting->addTarget(self(), "onClickSettingBtn", &NewUserCenterController::onClickSettingBtn,
                           kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);

    // For example, a 568-point screen with the bar ending at 64 gives 568 - 64 - 51 = 453, or 473
    // with the extra 20 on a modern system.
    const double top = headBar_->frame().maxY();
    double height = ScreenMetrics::screenHeight() - top - kTabBarHeight;
    if (ScreenMetrics::isModernSystem())
        height += kModernExtraHeight;
    ms_ = MScrollVIew::create({0, top, ScreenMetrics::screenWidth(), height}, 1, nullptr);
    ms_->setContentSize({ScreenMetrics::screenWidth(), height + kContentOverhang});
    ms_->setBounces(true);
    ms_->setMsDelegate(self());
    view()->addSubview(ms_);
    // Comes after ms_ exists because the table takes its size from ms_'s frame.
    setViewContent();
}

void NewUserCenterController::setViewContent()
{
    buildCells();
    userTabel_ = kit::TableView::create({0, 0, ms_->frame().size.width, ms_->frame().size.height});
    userTabel_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    userTabel_->setBackgroundColor(kit::Color::clear());
    userTabel_->setDataSource(self());
    userTabel_->setDelegate(self());
    ms_->addSubview(userTabel_);

    // Sits below ms_; scrollViewDidScroll stretches it over the gap a pull-down opens above the
    // table.
    bgView_ = kit::View::create();
    bgView_->setBackgroundColor(kPulledBackground);
    view()->insertSubviewBelow(bgView_, ms_);
}

// The table never dequeues cells: cellForRow returns these objects, so a badge set on a cell here
// is what the table shows.
void NewUserCenterController::buildCells()
{
    cells_.clear();
    auto head = NewUserTableCell::create(kCellIdentifier);
    head->initUserCenterHeadCell();
    head->showUserNumber(settings().getUserInvcode());
    // The last balance known, until the service tells it again: a launch
    // without the service still shows it.
    if (const auto beans = BeanBalance::beans())
        head->showBeans(*beans);
    cells_.push_back(head);
    // Builds rows 1 to 3, or 1 to 4 when the activity flag is on.
    for (int row = kIncomeRow; row < rowsWanted(); ++row)
        cells_.push_back(makeRowCell(row));
}

std::shared_ptr<NewUserTableCell> NewUserCenterController::makeRowCell(int row)
{
    auto cell = NewUserTableCell::create(kCellIdentifier);
    const RowLook& look = kRows[static_cast<std::size_t>(row - 1)];
    cell->setCellViewByType(NewUserTableCell::kOrdinaryRowType, namedImage(look.icon), look.title);
    return cell;
}

// Reads the stored flag on each call, so the row count follows whatever was stored last.
int NewUserCenterController::rowsWanted()
{
    return kRowTitleCount + (settings().getIsNeedActivityView().intValue() == kActivityOn ? 1 : 0);
}

// Before the table exists there is nothing to change; buildCells reads the flag when it runs.
void NewUserCenterController::followActivityFlag()
{
    if (!userTabel_)
        return;
    const auto wanted = static_cast<std::size_t>(rowsWanted());
    if (cells_.size() == wanted)
        return;
    // The wanted count is only ever 4 or 5, so adding or popping the last cell is enough; an added
    // row gets the last reply's invitation badge.
    if (cells_.size() < wanted) {
        cells_.push_back(makeRowCell(kInvitationsRow));
        if (lastInvite_)
            showInvitationsBadge(*lastInvite_);
    } else {
        cells_.pop_back();
    }
    userTabel_->reloadData();
}

std::shared_ptr<NewUserTableCell> NewUserCenterController::cellAt(int row) const
{
    // A null cell here is how callers learn the invitations row is absent.
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size())
        return nullptr;
    return cells_[static_cast<std::size_t>(row)];
}

// --- Loading -------------------------------------------------------------------------

void NewUserCenterController::initWithObjects()
{
    inviteCount_ = 0;
    // Makes the next send claim the loading animation.
    isFrist_ = true;
    requestToGetUserInfor();
}

void NewUserCenterController::requestToGetUserInfor()
{
    if (!hasSession()) {
        // loggedIn checks this flag and sends once a session is stored.
        waitingForLogin_ = true;
        return;
    }
    waitingForLogin_ = false;
    // Set even when the send is deferred below, so the tab bar sees a load already under way and
    // does not start another.
    isRequesting_ = true;
    // While the tab is away the request waits; comeBack sends it when requests_ reopens.
    if (!requests_.isOpen()) {
        sendOnReturn_ = true;
        return;
    }
    // Only the first send after initWithObjects or the alert's retry claims the animation; a
    // time-out retry keeps the claim it already has.
    if (isFrist_) {
        infoLoading_ = requests_.claimLoading();
        isFrist_ = false;
    }
    const auto me = self();
    const auto connection = MyCenterUI::getUserInfo().sendReadInBackground(
        [](const ServiceReply& reply) {
            // A User is built only when the reply parsed, so userInfoReplied finds both info and
            // user empty together.
            Reply read{MyCenterUI::readGetUserInfo(reply), nullptr};
            if (read.info)
                read.user = std::make_shared<User>(read.info->body);
            return read;
        },
        requests_.guard([me](const Reply& reply) { me->userInfoReplied(reply); }),
        requests_.guard([me](const kit::Error& error) { me->userInfoFailed(error); }));
    // No connection means no reply will come, so the flags are cleared here and the tab bar can
    // load again.
    if (!connection)
        stopRequesting();
}

void NewUserCenterController::stopRequesting()
{
    infoLoading_.letGo();
    isRequesting_ = false;
}

void NewUserCenterController::userInfoFailed(const kit::Error& error)
{
    // For any error other than a time-out nothing else happens here.
    if (!AsynURLConnection::isTimeout(error))
        return;
    // A retry resends with isFrist_ already false, so the animation claimed by the first send
    // stays.
    if (timeOutCount_.shouldRetryAfterTimeout()) {
        requestToGetUserInfor();
        return;
    }
    stopRequesting();
    NetPrompt::showUnlessShowing(self(), kNetAlertTag);
}

// Other alerts are ignored; the retry sets isFrist_ again so the loading animation shows for it.
void NewUserCenterController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int)
{
    if (alert.tag() != kNetAlertTag)
        return;
    alert.dismissWithClickedButtonIndex(0, true);
    NetPrompt::resetNetAlertNil();
    isFrist_ = true;
    requestToGetUserInfor();
}

void NewUserCenterController::userInfoReplied(const Reply& reply)
{
    // Any reply, even one that could not be read, restarts the time-out count.
    timeOutCount_.reset();
    if (!reply.info || !reply.user) {
        stopRequesting();
        return;
    }
    const MyCenterUI::UserInfo& info = *reply.info;
    if (info.appStoreAddress)
        settings().setAppStoreAdress(*info.appStoreAddress);
    // Replacing the pointer leaves screens already pushed with the User they were given.
    user_ = reply.user;
    // The reply's own balance reached the owner before this block ran; a
    // later request may have told a newer one.
    if (const auto beans = BeanBalance::beans())
        user_->setUserBean(static_cast<int>(*beans));
    infoLoading_.letGo();
    showUser();
    showBadges(info);
    isRequesting_ = false;
}

void NewUserCenterController::showUser()
{
    const auto head = cellAt(kHeadRow);
    // On this branch the text color is not set, so the prompt keeps the cell's own color.
    if (IsEmply::isEmply(user_->userName().value_or(""))) {
        head->erinnernLab()->setText(kCompleteProfileText);
    } else {
        head->erinnernLab()->setText(*user_->userName());
        head->erinnernLab()->setTextColor(kNameColor);
    }
    const std::string icon = user_->userIcon().value_or("");
    SignedInAvatar::showIn(*head->userIcon(), {.placeholder = namedImage("touxiang.png"), .address = icon});
    // An empty address in the reply keeps the address stored before.
    if (!icon.empty())
        settings().setUserIconUrlStr(kit::Value(icon));
    head->showUserNumber(settings().getUserInvcode());
    head->showBeans(user_->userBean());
}

void NewUserCenterController::showBadges(const MyCenterUI::UserInfo& info)
{
    const kit::Value storedLog = settings().getUserLog();
    // A baseline never stored is passed as nothing; AccountBadges decides whether a new baseline
    // is stored.
    const auto income = AccountBadges::income(
        storedLog.isNothing() ? std::nullopt : std::optional<int>(storedLog.intValue()), user_->userLog());
    if (income.baselineToStore)
        settings().setUserLog(*income.baselineToStore);
    logBetween_ = income.logBetween;
    cellAt(kIncomeRow)->showCellCoinDetails(income.coin.number, income.coin.type);

    // Kept so that followActivityFlag can badge an invitations row added after this reply.
    lastInvite_ = info.invite;
    showInvitationsBadge(info.invite);

    const auto messages = AccountBadges::messages(info.messageCount);
    if (messages.countToStore)
        settings().setUserMsgNum(*messages.countToStore);
    cellAt(kMessagesRow)->showCellMessageTip(messages.shown);
}

void NewUserCenterController::showInvitationsBadge(int invite)
{
    // inviteCount_ is updated even without the row, since it is what the invitations screen is
    // handed.
    const auto invitations = AccountBadges::invitations(invite, settings().getUserInviteCount().intValue());
    if (invitations.inviteCount)
        inviteCount_ = *invitations.inviteCount;
    if (const auto row = cellAt(kInvitationsRow)) {
        row->hotImage()->setAlpha(invitations.hot == AccountBadges::HotMark::Shown ? 1 : 0);
        if (invitations.coin)
            row->showCellCoinDetails(invitations.coin->number, invitations.coin->type);
    }
}

// --- Appearing -------------------------------------------------------------------------

void NewUserCenterController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Runs first so that the invitations cell exists before initCellData clears its badge;
    // comeBack then reopens requests and sends a deferred request.
    followActivityFlag();
    comeBack();
    initCellData();
}

void NewUserCenterController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Only while requests are open, so a second disappearance does not overwrite the flag; a
    // request waiting for login is left to loggedIn.
    if (requests_.isOpen())
        sendOnReturn_ = isRequesting_ && !waitingForLogin_;
    requests_.end();
}

void NewUserCenterController::comeBack()
{
    if (requests_.isOpen())
        return;
    requests_.open();
    // std::exchange clears the flag before sending, so one return sends at most once.
    if (std::exchange(sendOnReturn_, false))
        requestToGetUserInfor();
}

void NewUserCenterController::initCellData()
{
    // isNeedReload_ is the row last selected and stays set, so each later appearance clears that
    // row's badge again until another row is chosen.
    const auto row = cellAt(isNeedReload_);
    switch (isNeedReload_) {
    case kIncomeRow:
        row->showCellCoinDetails(std::nullopt, AccountBadges::CoinType::Gain);
        break;
    case kMessagesRow:
        row->showCellMessageTip(0);
        break;
    case kInvitationsRow:
        // The invitations row may have been taken away meanwhile; the income and messages rows
        // always exist.
        if (row) {
            row->showCellCoinDetails(std::nullopt, AccountBadges::CoinType::Gain);
            row->hotImage()->setAlpha(1);
        }
        break;
    default:
        break;
    }
}

void NewUserCenterController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    showStoredPicture();
}

void NewUserCenterController::showStoredPicture()
{
    const auto head = cellAt(kHeadRow);
    if (!head)
        return;
    // A picture chosen on the profile screen replaces the avatar, and user_'s icon becomes
    // User::kLocalPictureMark.
    if (SignedInAvatar::showChosenPictureIn(*head->userIcon())) {
        if (user_)
            user_->setUserIcon(std::string(User::kLocalPictureMark));
    }
    const std::string nickname = settings().getUserNickname();
    // A stored nickname overrides the name from the reply.
    if (!nickname.empty()) {
        head->erinnernLab()->setText(nickname);
        head->erinnernLab()->setTextColor(kNameColor);
        if (user_)
            user_->setUserName(nickname);
    }
}

// --- The table -----------------------------------------------------------------------

int NewUserCenterController::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(cells_.size());
}

std::shared_ptr<kit::TableViewCell> NewUserCenterController::tableViewCellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath)
{
    return cellAt(indexPath.row());
}

double NewUserCenterController::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Row 0 is the taller head row; all other rows share one height.
    return indexPath.row() == kHeadRow ? NewUserTableCell::kHeadRowHeight : NewUserTableCell::kRowHeight;
}

void NewUserCenterController::tableViewDidSelectRowAtIndexPath(kit::TableView& tableView,
                                                               const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, kit::Animated::Yes);
    // Remembered so initCellData clears this row's badge when the tab shows again.
    isNeedReload_ = indexPath.row();
    if (const auto screen = screenForRow(indexPath.row()))
        push(screen);
}

std::shared_ptr<kit::ViewController> NewUserCenterController::screenForRow(int row)
{
    switch (row) {
    case kHeadRow: {
        auto profile = InforViewController::create();
        // Before the first reply the profile screen gets a new empty User, which is not kept in
        // user_.
        profile->setUser(user_ ? user_ : std::make_shared<User>());
        return profile;
    }
    case kIncomeRow: {
        auto log = IncomeViewController::create();
        // Without a profile the income screen is given 0.
        log->setUserLog(user_ ? user_->userLog() : 0);
        return log;
    }
    case kRecordsRow:
        return RewardListViewController::create();
    case kMessagesRow:
        return MessageViewController::create();
    case kInvitationsRow: {
        auto visit = VisitViewController::create();
        visit->setInviteCount(inviteCount_);
        return visit;
    }
    default:
        return nullptr;
    }
}

void NewUserCenterController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    const double offset = scrollView.contentOffset().y;
    // Only a pull-down, a negative offset, uncovers the area above the table.
    if (offset > 0)
        return;
    // For example, pulling down 30 points gives offset -30, so bgView_ covers 30 points starting
    // at the scroll view's top.
    bgView_->setFrame({0, scrollView.frame().minY(), scrollView.frame().size.width, -offset});
}

// --- Navigation ----------------------------------------------------------------------

void NewUserCenterController::push(const std::shared_ptr<kit::ViewController>& screen)
{
    // Every row, the settings button and the reward notification push through this one call.
    CoveringNavigation::push(*this, screen);
}

void NewUserCenterController::onClickSettingBtn(kit::Control&)
{
    push(SettingViewController::create());
}

void NewUserCenterController::getPushRewardList()
{
    push(RewardListViewController::create());
}
