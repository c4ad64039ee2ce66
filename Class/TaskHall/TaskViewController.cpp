#include "TaskHall/TaskViewController.h"

#include "Application/AsynURLConnection.h"
#include "Application/MyUserDefault.h"
#include "Application/NetPrompt.h"
#include "Application/ServiceAddress.h"
#include "Device/Device.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Graphics/TextMeasurer.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/IsEmply.h"
#include "LB_Utilities/SDWebCacheCategory.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/StatusBar.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "LB_Utilities/nowTime.h"
#include "TaskHall/AppInstallOffer.h"
#include "TaskHall/AppTaskOpening.h"
#include "TaskHall/AppdownRequest.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/GarnishedCell.h"
#include "TaskHall/GarnishedDetailController.h"
#include "TaskHall/Guise.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/JFQClass.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/OfferWallLauncher.h"
#include "TaskHall/SchemeTimeCounter.h"
#include "TaskHall/ScreenshotStep.h"
#include "TaskHall/SetSignRequest.h"
#include "TaskHall/SignInRule.h"
#include "TaskHall/TBFootView.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskHallBanner.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TrackingRequest.h"
#include "TaskHall/UploadViewController.h"
#include "UI/Animation.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ScreenEdgePanGestureRecognizer.h"
#include "UI/Window.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kWallLineColor = kit::Color::rgb(200, 200, 200);
constexpr double kModernSystemVersion = 7.0;
constexpr int kWallLineTag = 75001;
constexpr int kScreenshotFirstStep = 10;
constexpr const char* kBlankStep = "11";
constexpr const char* kHeaderReuseIdentifier = "TipImformationView";
constexpr const char* kFeaturedHeader = "最热门任务";
constexpr const char* kNotJoinedHeader = "未参与";
constexpr const char* kJoinedHeader = "已参与";
constexpr const char* kFinishedHeader = "已完成";

// The reuse identifiers of the app-task rows.
constexpr const char* kFirstHeadRowId = "AppCellId1";
constexpr const char* kHeadRowId = "AppCellId2";
constexpr const char* kLaterStepId = "AppCellId3";
constexpr const char* kFirstStepId = "AppCellId4";
constexpr const char* kDescriptionId = "AppCellId5";
constexpr const char* kInstallId = "AppCellId6";
constexpr const char* kFirstBlankStepId = "AppCellId7";
constexpr const char* kLaterBlankStepId = "AppCellId8";
constexpr const char* kWallCellId = "JiFenCell";
constexpr const char* kInstallAction = "jumpToAppStoreAction:";

double screenWidth()
{
    return kit::Screen::main().bounds().width();
}

double screenHeight()
{
    return kit::Screen::main().bounds().height();
}

// The leading number of the system version, as "7.0.4" reads 7.0.
double systemVersionNumber()
{
    const std::string version = kit::Device::current().systemVersion();
    double number = 0;
    std::from_chars(version.data(), version.data() + version.size(), number);
    return number;
}

LoadingView& loading()
{
    return LoadingView::showLoadingView();
}

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

bool isProgressList(int index)
{
    return index >= TaskViewController::kNotJoinedList && index <= TaskViewController::kFinishedList;
}

// The list a task of this progress is filed into; 0 for none.
int listForMissionState(int missionState)
{
    switch (missionState) {
    case 0:
    case 3:
        return TaskViewController::kNotJoinedList;
    case 1:
        return TaskViewController::kJoinedList;
    case 2:
        return TaskViewController::kFinishedList;
    default:
        return 0;
    }
}

std::vector<TaskHallRow> headRowsOf(const std::vector<std::shared_ptr<GameGroup>>& groups)
{
    std::vector<TaskHallRow> rows;
    rows.reserve(groups.size());
    for (const auto& group : groups) {
        rows.push_back(TaskHallRow::group(group));
    }
    return rows;
}

kit::Value parsedOrNothing(const kit::Bytes& data)
{
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    return kit::Value::parseJson(text).value_or(kit::Value());
}

}

std::shared_ptr<TaskViewController> TaskViewController::create()
{
    return std::make_shared<TaskViewController>();
}

TaskViewController::~TaskViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<TaskViewController> TaskViewController::self()
{
    return std::static_pointer_cast<TaskViewController>(shared_from_this());
}

// --- Set-up -----------------------------------------------------------------

void TaskViewController::viewDidLoad()
{
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    isRequesting_ = false;
    isFrist_ = false;
    isFristInit_ = true;
    queue_ = kit::dispatch::SerialQueue::create(kMergeQueueLabel);
    initWithObjects();

    headToolBar_ = HeadToolBar::create(kTitle, kTopBarColor);
    view()->addSubview(headToolBar_);

    const double top = headToolBar_->frame().origin.y + headToolBar_->frame().size.height;
    const double statusBar = systemVersionNumber() < kModernSystemVersion ? kStatusBarHeight : 0;
    tableHeightAtSetUp_ = screenHeight() - top - kTabBarHeight - statusBar;
    tableView_ = loadTableViewWithFrame({0, top, screenWidth(), tableHeightAtSetUp_});
    view()->addSubview(tableView_);

    footer_ = TablePullToLoadingView::create({0, 0, screenWidth(), kFooterHeight});
    footer_->setHidden(true);
    tableView_->setTableFooterView(footer_);

    offerWallLauncher_ = OfferWallLauncher::create(self());
    offerWallLauncher_->setNoticeDelegate(std::weak_ptr<TMAlertViewDelegate>(self()));
    hallBanner_ = TaskHallBanner::create(self());

    observeNotifications();
}

void TaskViewController::viewWillAppear(bool /*animated*/)
{
    if (systemVersionNumber() >= kModernSystemVersion) {
        if (const auto navigation = navigationController()) {
            navigation->interactivePopGestureRecognizer()->setEnabled(false);
        }
    }
}

std::shared_ptr<TaskTableView> TaskViewController::loadTableViewWithFrame(const kit::Rect& frame)
{
    auto table = TaskTableView::create(frame);
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->setSeparatorColor(kit::Color::white());
    table->setBackgroundColor(kit::Color::white());
    table->setDelegate(self());
    table->setDataSource(self());
    table->setDelaysContentTouches(true);
    return table;
}

void TaskViewController::observeNotifications()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    const std::weak_ptr<TaskViewController> weak = self();
    center.addObserver(weak, "requestToSpecialMisson", [weak](const kit::Notification& notification) {
        if (const auto screen = weak.lock()) {
            screen->requestToSpecialMissonNotification(notification);
        }
    });
    center.addObserver(weak, kYouMiAdNotification, [weak](const kit::Notification&) {
        if (const auto screen = weak.lock()) {
            screen->showYouMiAd();
        }
    });
    center.addObserver(weak, kit::kApplicationDidBecomeActiveNotification,
                       [weak](const kit::Notification& notification) {
                           if (const auto screen = weak.lock()) {
                               screen->didEnterForegroundEvent(notification);
                           }
                       });
}

// --- Reset and the login ------------------------------------------------------

void TaskViewController::initWithObjects()
{
    localPageNumber_ = 1;
    isHadFinishTask_ = false;
    cellWithoutGroud_ = 0;
    if (isFrist_) {
        requestToSpecialMisson();
    }
    isFrist_ = true;
}

void TaskViewController::requestToSpecialMissonNotification(const kit::Notification& /*notification*/)
{
    if (settings().getIsOpenApp() || isFristInit_) {
        initWithObjects();
        settings().setIsOpenApp(false);
        isFristInit_ = false;
    }
}

// --- SpecalMission --------------------------------------------------------------

void TaskViewController::startLoadingAnimationWhenEmpty()
{
    if (jifenAry_.size() == 0 ||
        (appParticipateAry_.empty() && appUnParticipateAry_.empty() && appFinishAry_.empty())) {
        loading().actViewStartAnimation();
    }
}

void TaskViewController::requestToSpecialMisson()
{
    startLoadingAnimationWhenEmpty();
    isRequesting_ = true;
    kit::Value request = kit::Value::dictionary();
    request.set("sid", settings().getSid());
    const auto me = self();
    AsynURLConnection::requestWithURL(
        ServiceAddress::forModule(kModule, kSpecialMissionMethod), request, kRequestTimeoutSeconds,
        [me](const kit::Bytes& data) { me->specialMissionReplied(data); },
        [me](const kit::Error& error) {
            if (error.code() == AsynURLConnection::kTimeoutErrorCode) {
                me->requestTimedOut(kSpecialMissionAlertTag);
            }
        });
}

void TaskViewController::specialMissionReplied(const kit::Bytes& data)
{
    const auto me = self();
    kit::dispatch::global([me, data] {
        kit::Value reply = parsedOrNothing(data);
        kit::dispatch::main([me, reply = std::move(reply)] { me->applySpecialMission(reply); });
    });
}

void TaskViewController::applySpecialMission(const kit::Value& reply)
{
    timeOutCount_.reset();
    const kit::Value body = reply["body"];
    settings().setIsNeedDutyView(body["Mz"]);
    settings().setIsNeedActivityView(body["Hd"]);

    const std::size_t featuredBefore = garnishedAry_.size();
    const int wallRowsBefore = wallRowCount();
    isNeedShowGarnishedView_ = judgeIsNeedToShowGarnishedView(body);
    if (const kit::Value walls = reply["jf"]; walls.isList()) {
        jifenAry_ = walls;
        temporaryJifenAry_ = walls;
    }
    // The table counts its rows only when it loads; rows that changed under
    // it are loaded again before any row update relies on the counts.
    if (tableView_ && (garnishedAry_.size() != featuredBefore || wallRowCount() != wallRowsBefore)) {
        tableView_->reloadData();
    }
    requestToApp();
}

bool TaskViewController::judgeIsNeedToShowGarnishedView(const kit::Value& body)
{
    const auto cards = Guise::featuredCardsForFlags(body);
    garnishedAry_.assign(cards.begin(), cards.end());
    return !garnishedAry_.empty();
}

// --- GetApps1 ---------------------------------------------------------------------

void TaskViewController::requestToApp()
{
    isRequesting_ = true;
    kit::Value request = kit::Value::dictionary();
    request.set("PageNum", std::to_string(localPageNumber_));
    request.set("Join", "0");
    request.set("sid", settings().getSid());
    const auto me = self();
    AsynURLConnection::requestWithURL(
        ServiceAddress::forModule(kModule, kAppsMethod), request, kRequestTimeoutSeconds,
        [me](const kit::Bytes& data) {
            kit::dispatch::global([me, data] {
                AppsPage page;
                if (const auto reply = kit::Value::parseJson(
                        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))) {
                    const kit::Value body = (*reply)["body"];
                    page.parsed = true;
                    page.apps = body["Apps"];
                    page.appOpen = body["AppOpen"].intValue();
                    page.maxNumber = body["MaxNum"].intValue();
                    page.currentPage = body["CurPage"].intValue();
                    page.maxPage = body["MaxPage"].intValue();
                }
                kit::dispatch::main([me, page = std::move(page)] { me->appsReplied(page); });
            });
        },
        [me](const kit::Error& error) {
            if (error.code() == AsynURLConnection::kTimeoutErrorCode) {
                me->requestTimedOut(kAppsAlertTag);
            }
        });
}

void TaskViewController::appsReplied(const AppsPage& page)
{
    timeOutCount_.reset();
    if (page.parsed) {
        appOpenState_ = page.appOpen;
        serviceMaxNumber_ = page.maxNumber;
        serviceCurrentPage_ = page.currentPage;
        serviceMaxPage_ = page.maxPage;
    }
    footer_->setHidden(true);
    // A page is taken once: a late second reply for a page still being merged
    // (a request sent again after a time-out) is dropped like a wrong page.
    if (!page.parsed || serviceCurrentPage_ != localPageNumber_ || mergePending_) {
        loading().actViewStopAnimation();
        return;
    }
    const bool firstPage = localPageNumber_ == 1;
    if (firstPage) {
        closeOpenTaskBeforeFirstPage();
        appAry_.clear();
        appUnParticipateAry_.clear();
        appParticipateAry_.clear();
        appFinishAry_.clear();
    }
    mergePending_ = true;
    const auto me = self();
    queue_->async([me, apps = page.apps, firstPage] {
        auto groups = reinitAppAryObjects(apps);
        kit::dispatch::main([me, groups = std::move(groups), firstPage] { me->mergePage(groups, firstPage); });
    });
}

std::vector<std::shared_ptr<GameGroup>> TaskViewController::reinitAppAryObjects(const kit::Value& apps)
{
    std::vector<std::shared_ptr<GameGroup>> groups;
    for (std::size_t index = 0; index < apps.size(); ++index) {
        const kit::Value app = apps[index];
        auto group = GameGroup::initGameAllInfor(app, false, app["MissionState"].intValue());
        group->appendSteps(app["Tasks"]);
        groups.push_back(std::move(group));
    }
    return groups;
}

void TaskViewController::closeOpenTaskBeforeFirstPage()
{
    if (insertRowsAry_.empty() || !oldIndexPath_) {
        return;
    }
    auto& shown = shownList(oldList_);
    const auto from = shown.begin() + std::min<std::ptrdiff_t>(oldIndexPath_->row() + 1, std::ssize(shown));
    shown.erase(from, from + std::min<std::ptrdiff_t>(std::ssize(insertRowsAry_), shown.end() - from));
    tableView_->beginUpdates();
    tableView_->deleteRowsAtIndexPaths(insertRowsAry_, kit::TableViewRowAnimation::Fade);
    tableView_->endUpdates();
    insertRowsAry_.clear();
    oldIndexPath_.reset();
    oldList_ = 0;
    cellWithoutGroud_ = 0;
}

void TaskViewController::mergePage(std::vector<std::shared_ptr<GameGroup>> groups, bool firstPage)
{
    mergePending_ = false;
    std::array<bool, kNoList> shownBefore{};
    for (int index = kFeaturedList; index < kNoList; ++index) {
        shownBefore[std::size_t(index)] = getDataCountWithIndex(index) > 0;
    }
    const int openList = insertRowsAry_.empty() ? 0 : oldList_;

    for (auto& group : groups) {
        if (const int list = listForMissionState(group->missionState())) {
            progressList(list).push_back(group);
        }
        appAry_.push_back(std::move(group));
    }
    temporaryAppAry_ = appAry_;

    std::vector<kit::IndexPath> paths;
    bool reachesNewSection = false;
    for (const int list : {kNotJoinedList, kJoinedList, kFinishedList}) {
        const auto& groupsOfList = progressList(list);
        auto& shown = shownList(list);
        if (firstPage) {
            shown = headRowsOf(groupsOfList);
            continue;
        }
        const std::size_t openRows = list == openList ? insertRowsAry_.size() : 0;
        if (shown.size() - openRows == groupsOfList.size()) {
            continue;
        }
        setSectionFlag(list, true);
        const int section = getCurrentSectionWithIndex(list);
        for (std::size_t row = shown.size(); row - openRows < groupsOfList.size(); ++row) {
            paths.push_back(kit::IndexPath::indexPathForRowInSection(int(row), section));
            shown.push_back(TaskHallRow::group(groupsOfList[row - openRows]));
        }
        reachesNewSection = reachesNewSection || !shownBefore[std::size_t(list)];
    }

    placePullDownHint();
    if (firstPage) {
        appIsOpenDic_.clear();
        ++openingGeneration_;
        openingPending_ = false;
        tableView_->reloadData();
    } else {
        const bool oneSection = std::all_of(paths.begin(), paths.end(), [&](const kit::IndexPath& path) {
            return path.section() == paths.front().section();
        });
        if (reachesNewSection || (paths.size() >= 2 && !oneSection)) {
            tableView_->reloadData();
        } else {
            tableView_->insertRowsAtIndexPaths(paths, kit::TableViewRowAnimation::Fade);
        }
    }

    ++localPageNumber_;
    temporaryLocalPageNumner_ = serviceCurrentPage_;
    isRequesting_ = false;
    settings().setDaTingRefreshTime(nowTime::getNowTime());
    loading().actViewStopAnimation();
}

void TaskViewController::placePullDownHint()
{
    if (isNeedShowGarnishedView_) {
        if (topView_) {
            topView_->removeFromSuperview();
            topView_.reset();
        }
        return;
    }
    if (topView_) {
        return;
    }
    const auto image = kit::Image::named(kPullDownImage, kit::Screen::main().scale());
    const kit::Size size = image ? image->size() : kit::Size{};
    topView_ = kit::ImageView::create(image);
    topView_->setFrame({screenWidth() / 2 - size.width / 2, -size.height, size.width, size.height});
    tableView_->addSubview(topView_);
}

// --- Paging -------------------------------------------------------------------------

void TaskViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const kit::Point offset = scrollView.contentOffset();
    if (offset.y < 0) {
        return;
    }
    if (temporaryAppAry_.empty() || temporaryLocalPageNumner_ >= serviceMaxPage_ || !footer_->isHidden() ||
        mergePending_) {
        return;
    }
    const double shownBottom = offset.y + scrollView.frame().size.height - scrollView.contentInset().bottom;
    if (shownBottom > scrollView.contentSize().height - 1) {
        footer_->setHidden(false);
        requestToApp();
    } else {
        footer_->setHidden(true);
    }
}

// --- Time-outs ------------------------------------------------------------------------

void TaskViewController::requestTimedOut(int alertTag)
{
    if (timeOutCount_.shouldRetryAfterTimeout()) {
        alertTag == kSpecialMissionAlertTag ? requestToSpecialMisson() : requestToApp();
        return;
    }
    isRequesting_ = false;
    loading().actViewStopAnimation();
    showTimeoutAlertView(alertTag);
}

void TaskViewController::showTimeoutAlertView(int tag)
{
    if (NetPrompt::isInit()) {
        return;
    }
    const auto alert = NetPrompt::showNetAlert();
    alert->setDelegate(std::weak_ptr<kit::AlertViewDelegate>(self()));
    alert->setTag(tag);
    alert->show();
}

void TaskViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    alert.dismissWithClickedButtonIndex(0, false);
    if (alert.tag() == kSpecialMissionAlertTag) {
        NetPrompt::resetNetAlertNil();
        requestToSpecialMisson();
    } else if (alert.tag() == kAppsAlertTag) {
        NetPrompt::resetNetAlertNil();
        requestToApp();
    }
}

// --- Lists and sections -----------------------------------------------------------------

std::vector<std::shared_ptr<GameGroup>>& TaskViewController::progressList(int index)
{
    switch (index) {
    case kNotJoinedList:
        return appUnParticipateAry_;
    case kJoinedList:
        return appParticipateAry_;
    default:
        return appFinishAry_;
    }
}

std::vector<TaskHallRow>& TaskViewController::shownList(int index)
{
    switch (index) {
    case kNotJoinedList:
        return temporaryAppUnParticipateAry_;
    case kJoinedList:
        return temporaryAppParticipateAry_;
    default:
        return temporaryAppFinishAry_;
    }
}

const std::vector<TaskHallRow>& TaskViewController::shownRows(int index) const
{
    return const_cast<TaskViewController*>(this)->shownList(index);
}

const TaskHallRow* TaskViewController::rowAt(const kit::IndexPath& indexPath) const
{
    const int list = getDataIndexWithSection(indexPath.section());
    if (!isProgressList(list)) {
        return nullptr;
    }
    const auto& rows = shownRows(list);
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= rows.size()) {
        return nullptr;
    }
    return &rows[std::size_t(indexPath.row())];
}

int TaskViewController::wallRowCount() const
{
    const int walls = int(temporaryJifenAry_.size());
    return walls / 2 + walls % 2;
}

int TaskViewController::getDataCountWithIndex(int index) const
{
    switch (index) {
    case kFeaturedList:
        return int(garnishedAry_.size());
    case kWallList:
        return wallRowCount();
    case kNotJoinedList:
    case kJoinedList:
    case kFinishedList:
        return int(shownRows(index).size());
    default:
        return 0;
    }
}

int TaskViewController::getDataIndexWithSection(int section) const
{
    int seen = -1;
    for (int index = kFeaturedList; index < kNoList; ++index) {
        if (sectionFlag(index) && ++seen == section) {
            return index;
        }
    }
    return kNoList;
}

int TaskViewController::getCurrentSectionWithIndex(int index) const
{
    if (index <= 0) {
        return -1;
    }
    int shown = 0;
    for (int list = kFeaturedList; list <= std::min(index, kFinishedList); ++list) {
        shown += sectionFlag(list) ? 1 : 0;
    }
    return shown - 1;
}

double TaskViewController::getHeaderHeightWithIndex(int index)
{
    switch (index) {
    case kFeaturedList:
        return kFeaturedHeaderHeight;
    case kNotJoinedList:
    case kJoinedList:
    case kFinishedList:
        return kTaskHeaderHeight;
    default:
        return 0;
    }
}

double TaskViewController::getCellHighWithStr(const std::string& text, const std::string& step)
{
    const kit::Font font = kit::Font::systemFont(kStepFontSize);
    double width = screenWidth() - kStepTextMargin;
    if (kit::Value(step).intValue() > kScreenshotFirstStep) {
        width -= kScreenshotBadgeWidth;
    }
    const double textHeight = text.empty() ? 0 : kit::TextMeasurer::current()->sizeOfText(text, font, width).height;
    return textHeight + kStepPadding + (step == kBlankStep ? kBlankStepExtra : 0);
}

int TaskViewController::numberOfSectionsInTableView(kit::TableView& /*tableView*/)
{
    int sections = 0;
    for (int index = kFeaturedList; index < kNoList; ++index) {
        const bool shown = getDataCountWithIndex(index) > 0;
        setSectionFlag(index, shown);
        sections += shown ? 1 : 0;
    }
    followOpenTaskSection();
    return sections;
}

int TaskViewController::tableViewNumberOfRowsInSection(kit::TableView& /*tableView*/, int section)
{
    return getDataCountWithIndex(getDataIndexWithSection(section));
}

double TaskViewController::tableViewHeightForHeaderInSection(kit::TableView& /*tableView*/, int section)
{
    return getHeaderHeightWithIndex(getDataIndexWithSection(section));
}

std::shared_ptr<kit::View> TaskViewController::tableViewViewForHeaderInSection(kit::TableView& /*tableView*/,
                                                                               int section)
{
    const int index = getDataIndexWithSection(section);
    const char* title = nullptr;
    switch (index) {
    case kFeaturedList:
        title = kFeaturedHeader;
        break;
    case kNotJoinedList:
        title = kNotJoinedHeader;
        break;
    case kJoinedList:
        title = kJoinedHeader;
        break;
    case kFinishedList:
        title = kFinishedHeader;
        break;
    default:
        return nullptr;
    }
    // The header is built without a reuse identifier, so none is ever
    // handed out again: each section gets a new one.
    auto header = TBFootView::create({0, 0, screenWidth(), kTaskHeaderHeight}, "");
    header->titleLab()->setText(title);
    return header;
}

double TaskViewController::tableViewHeightForRowAtIndexPath(kit::TableView& /*tableView*/,
                                                           const kit::IndexPath& indexPath)
{
    switch (getDataIndexWithSection(indexPath.section())) {
    case kFeaturedList:
        return kFeaturedRowHeight;
    case kWallList:
        return kWallRowHeight;
    default:
        break;
    }
    const TaskHallRow* row = rowAt(indexPath);
    return row ? taskRowHeight(*row) : 0;
}

double TaskViewController::taskRowHeight(const TaskHallRow& row) const
{
    switch (row.kind()) {
    case TaskHallRow::Kind::Group:
        return kHeadRowHeight;
    case TaskHallRow::Kind::Step:
        return getCellHighWithStr(row.stepDictionary()["Info"].stringValue(),
                                  row.stepDictionary()["Step"].stringValue());
    case TaskHallRow::Kind::Description:
        return getCellHighWithStr(row.descriptionText(), "0") - kDescriptionShortening;
    case TaskHallRow::Kind::Install:
        return kInstallRowHeight;
    }
    return 0;
}

// --- Cells ------------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> TaskViewController::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                      const kit::IndexPath& indexPath)
{
    const int list = getDataIndexWithSection(indexPath.section());
    switch (list) {
    case kFeaturedList:
        return featuredCell(tableView, indexPath);
    case kWallList:
        return wallCell(tableView, indexPath);
    default:
        return taskCell(tableView, indexPath, list);
    }
}

std::shared_ptr<kit::TableViewCell> TaskViewController::featuredCell(kit::TableView& tableView,
                                                                    const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<GarnishedCell>(
        tableView.dequeueReusableCellWithIdentifier(GarnishedCell::kReuseIdentifier));
    if (!cell) {
        cell = GarnishedCell::create();
    }
    if (std::size_t(indexPath.row()) < garnishedAry_.size()) {
        cell->showGarnishContent(*garnishedAry_[std::size_t(indexPath.row())]);
    }
    return cell;
}

std::shared_ptr<kit::TableViewCell> TaskViewController::wallCell(kit::TableView& tableView,
                                                                const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<NewJFQCell>(tableView.dequeueReusableCellWithIdentifier(kWallCellId));
    if (!cell) {
        cell = NewJFQCell::create(kWallCellId);
    }
    initShowJiFenWallCell(*cell, temporaryJifenAry_, indexPath);
    // Only the section's last row carries the line beneath the walls.
    const auto& content = cell->contentView();
    auto line = content->viewWithTag(kWallLineTag);
    if (indexPath.row() == wallRowCount() - 1) {
        if (!line) {
            line = kit::View::create({0, kWallRowHeight, screenWidth(), kWallLineHeight});
            line->setBackgroundColor(kWallLineColor);
            line->setTag(kWallLineTag);
            content->addSubview(line);
        }
    } else if (line) {
        line->removeFromSuperview();
    }
    return cell;
}

std::shared_ptr<kit::TableViewCell> TaskViewController::taskCell(kit::TableView& tableView,
                                                                const kit::IndexPath& indexPath, int list)
{
    const TaskHallRow* row = rowAt(indexPath);
    if (!row) {
        return kit::TableViewCell::create("");
    }
    const auto& rows = shownRows(list);
    const bool afterHeadRow =
        indexPath.row() > 0 && rows[std::size_t(indexPath.row() - 1)].kind() == TaskHallRow::Kind::Group;

    auto subCell = [&](const char* identifier, TaskAppSubCell::SeparatedLine line, TaskAppSubCell::BeanLabel bean,
                       TaskAppSubCell::InstallButton button, TaskAppSubCell::TopMargin margin) {
        auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        return cell ? cell : TaskAppSubCell::create(identifier, line, bean, button, margin);
    };

    std::shared_ptr<kit::TableViewCell> made;
    switch (row->kind()) {
    case TaskHallRow::Kind::Group: {
        const bool first = indexPath.row() == 0;
        const char* identifier = first ? kFirstHeadRowId : kHeadRowId;
        auto cell = std::dynamic_pointer_cast<TaskAppCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = TaskAppCell::create(identifier,
                                       first ? TaskAppCell::SeparatedLine::No : TaskAppCell::SeparatedLine::Yes,
                                       kHeadRowHeight);
        }
        cell->setHeadViewByAppGroup(*row->gameGroup());
        made = cell;
        break;
    }
    case TaskHallRow::Kind::Install: {
        auto cell = subCell(kInstallId, TaskAppSubCell::SeparatedLine::Hidden, TaskAppSubCell::BeanLabel::Hidden,
                            TaskAppSubCell::InstallButton::Present, TaskAppSubCell::TopMargin::None);
        // A reused row already carries the action; it is given it once.
        const auto& button = cell->installBtn();
        button->removeTarget(this, kInstallAction, kit::ControlEvents::TouchUpInside);
        button->addTarget(self(), kInstallAction, &TaskViewController::jumpToAppStoreAction,
                          kit::ControlEvents::TouchUpInside);
        configureInstallButton(*cell);
        made = cell;
        break;
    }
    case TaskHallRow::Kind::Step: {
        const kit::Value& step = row->stepDictionary();
        const bool blank = step["Step"].stringValue() == kBlankStep;
        const char* identifier =
            afterHeadRow ? (blank ? kFirstBlankStepId : kFirstStepId) : (blank ? kLaterBlankStepId : kLaterStepId);
        auto cell = subCell(identifier,
                            afterHeadRow ? TaskAppSubCell::SeparatedLine::Shown : TaskAppSubCell::SeparatedLine::Hidden,
                            TaskAppSubCell::BeanLabel::Shown, TaskAppSubCell::InstallButton::Absent,
                            blank ? TaskAppSubCell::TopMargin::Blank : TaskAppSubCell::TopMargin::None);
        const int state = step["State"].intValue();
        cell->setTaskAppSubCellWithBeanNum(step["GiftBean"].intValue(), step["Info"].stringValue(), state,
                                           step["Info1"].stringValue());
        if (state == TaskAppSubCell::kStateDone) {
            isHadFinishTask_ = true;
        }
        made = cell;
        break;
    }
    case TaskHallRow::Kind::Description: {
        auto cell = subCell(kDescriptionId, TaskAppSubCell::SeparatedLine::Hidden, TaskAppSubCell::BeanLabel::Hidden,
                            TaskAppSubCell::InstallButton::Absent, TaskAppSubCell::TopMargin::None);
        cell->setTaskAppSubCellWithDescription(row->descriptionText());
        made = cell;
        break;
    }
    }
    // Buttons in app-task rows react at once.
    for (const auto& child : made->subviews()) {
        if (const auto scroll = std::dynamic_pointer_cast<kit::ScrollView>(child)) {
            scroll->setDelaysContentTouches(false);
            break;
        }
    }
    return made;
}

// --- Seams -----------------------------------------------------------------------------------

void TaskViewController::configureInstallButton(TaskAppSubCell& cell)
{
    const auto style = installGroup_ ? InstallButtonStyle::forGroup(*installGroup_)
                                     : InstallButtonStyle::forTask(0, 0, 0, false);
    style.applyTo(*cell.installBtn());
}

void TaskViewController::jumpToAppStoreAction(kit::Control& /*sender*/)
{
    if (!installGroup_) {
        return;
    }
    switch (AppTaskOpening::open(*installGroup_)) {
    case AppTaskOpening::Outcome::Install:
        installApplication();
        break;
    case AppTaskOpening::Outcome::OpenedForSignIn:
        observeEnteringBackground();
        break;
    case AppTaskOpening::Outcome::Opened:
        break;
    }
}

void TaskViewController::handOverScreenshotStep(const kit::IndexPath& indexPath, const kit::Value& step)
{
    if (!isHadFinishTask_) {
        StatusBar::showTipMessageWithStatus(ScreenshotStep::kFirstTaskFirstTip,
                                            kit::Image::named(ScreenshotStep::kTipImageName, kit::Screen::main().scale()),
                                            StatusBar::TipPosition::Bottom);
        return;
    }
    uploadPhotoPath_ = indexPath;
    uploadStep_ = step;
    uploadGroup_ = installGroup_;
    auto upload = UploadViewController::create();
    upload->setDelegate(std::weak_ptr<UploadImageSuccessDelegate>(self()));
    upload->setTaskPhoto(ScreenshotStep::taskPhotoFor(step, selectAppId_, appUrl_));
    std::shared_ptr<kit::ViewController> presenter;
    if (const auto window = kit::Application::shared().keyWindow()) {
        presenter = std::dynamic_pointer_cast<kit::ViewController>(window->rootController());
    }
    (presenter ? presenter : self())->presentViewController(upload, true);
}

void TaskViewController::initShowJiFenWallCell(NewJFQCell& cell, const kit::Value& walls,
                                               const kit::IndexPath& indexPath)
{
    const int row = indexPath.row();
    const int leftWall = 2 * row;
    cell.setLeftJFQ(JFQClass::initWithDictionary(walls[leftWall]));
    cell.setIsDouble(false);
    cell.loadWithCellContent();
    showWallTile(*cell.leftImage(), *cell.leftButton(), *cell.leftJFQ(), leftWall);

    const int count = int(walls.size());
    if (count % 2 == 1 && row >= count / 2) {
        return;
    }
    const int rightWall = leftWall + 1;
    cell.setRightJFQ(JFQClass::initWithDictionary(walls[rightWall]));
    cell.setIsDouble(true);
    cell.loadWithCellContent();
    showWallTile(*cell.rightImage(), *cell.rightButton(), *cell.rightJFQ(), rightWall);
}

void TaskViewController::showWallTile(kit::ImageView& icon, kit::Button& button, const JFQClass& wall, int place)
{
    SDWebCacheCategory::setImageWithURL(icon, wall.icon().value_or(""), SDWebCacheCategory::RefreshCache::No,
                                        SDWebCacheCategory::NeedSetViewContentMode::No,
                                        SDWebCacheCategory::NeedBgColor::No,
                                        kit::Image::named(kWallPlaceholderImage, kit::Screen::main().scale()));
    button.setTag(place);
    button.addTarget(self(), "showTipAction", &TaskViewController::showTipAction, kit::ControlEvents::TouchUpInside);
}

// --- Offer walls and the banner ----------------------------------------------------------------

void TaskViewController::showTipAction(kit::Control& sender)
{
    offerWallLauncher_->showTipAction(temporaryJifenAry_[sender.tag()]["name"].stringValue());
}

void TaskViewController::onClickedTMAlerViewButton()
{
    offerWallLauncher_->onClickedTMAlerViewButton();
}

void TaskViewController::showJFQ(const std::string& name)
{
    offerWallLauncher_->showJFQ(name);
}

void TaskViewController::requestToSumJFQClick(const kit::Value& dic)
{
    OfferWallLauncher::requestToSumJFQClick(dic);
}

void TaskViewController::showYouMiAd()
{
    hallBanner_->showYouMiAd(tableView_, tableHeightAtSetUp_);
}

// --- App tasks: install, open and sign-in ---------------------------------------------------

void TaskViewController::installApplication()
{
    const auto group = installGroup_;
    jumpeToAppDownloadPageWithOpenState(appOpenState_);
    requestToSendAdUrlJumpMessage(group->adUrl().value_or(""));
    requestToSendUDIDUrlMessage(group->udidUrl().value_or(""));
}

void TaskViewController::jumpeToAppDownloadPageWithOpenState(int openState)
{
    if (!installGroup_) {
        return;
    }
    const auto group = installGroup_;
    const auto offer = AppInstallOffer::forAddress(group->appUrl().value_or(""), openState);
    if (offer.destination() == AppInstallOffer::Destination::StoreSheet) {
        openWithIdentifier(offer.itemIdentifier(), *group);
    } else {
        kit::Application::shared().openURL(offer.browserAddress());
    }
    sendDownStatus(*group);
}

void TaskViewController::sendDownStatus(const GameGroup& group)
{
    requestToAppdown(AppdownRequest::requestFor(group.appId()));
}

void TaskViewController::requestToAppdown(const kit::Value& request)
{
    AppdownRequest::send(request);
}

void TaskViewController::requestToSendAdUrlJumpMessage(const std::string& address)
{
    TrackingRequest::send(address);
}

void TaskViewController::requestToSendUDIDUrlMessage(const std::string& address)
{
    TrackingRequest::send(address);
}

void TaskViewController::openWithIdentifier(const std::string& itemIdentifier, const GameGroup& /*group*/)
{
    auto sheet = kit::StoreProductViewController::create();
    sheet->setDelegate(std::weak_ptr<kit::StoreProductViewControllerDelegate>(self()));
    presentViewController(sheet, true);
    kit::Value parameters = kit::Value::dictionary();
    parameters.set(kit::StoreProductViewController::kParameterITunesItemIdentifier, itemIdentifier);
    sheet->loadProductWithParameters(parameters);
}

void TaskViewController::productViewControllerDidFinish(kit::StoreProductViewController& controller)
{
    controller.dismissViewController(true);
}

void TaskViewController::observeEnteringBackground()
{
    if (observesEnteringBackground_) {
        return;
    }
    observesEnteringBackground_ = true;
    const std::weak_ptr<TaskViewController> weak = self();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, kit::kApplicationDidEnterBackgroundNotification, [weak](const kit::Notification& notification) {
            if (const auto screen = weak.lock()) {
                screen->didEnterBackgroundEvent(notification);
            }
        });
}

void TaskViewController::didEnterBackgroundEvent(const kit::Notification& /*notification*/)
{
    // A task without a scheme can be neither opened nor timed.
    if (!installGroup_ || IsEmply::isEmply(installGroup_->schemes().value_or(""))) {
        return;
    }
    if (!schemeTimeCounter_) {
        schemeTimeCounter_ = SchemeTimeCounter::create();
    }
    schemeTimeCounter_->start(*installGroup_->schemes(), installGroup_->appId());
}

void TaskViewController::didEnterForegroundEvent(const kit::Notification& /*notification*/)
{
    std::optional<std::string> installScheme;
    if (installGroup_ && installGroup_->schemes()) {
        installScheme = *installGroup_->schemes();
    }
    const auto decision = SignInRule::atActivation(installScheme);
    switch (decision.action) {
    case SignInRule::Action::ReloadTable:
        if (tableView_) {
            tableView_->reloadData();
        }
        break;
    case SignInRule::Action::SendSignIn:
        requestToSendSignType(decision.appId);
        break;
    case SignInRule::Action::Nothing:
        break;
    }
}

void TaskViewController::requestToSendSignType(const std::string& appId)
{
    // An accepted sign-in reloads the hall from page 1, as a login does.
    const auto me = self();
    SetSignRequest::send(appId, [me] { me->initWithObjects(); });
}

void TaskViewController::uploadImageSuccess()
{
    if (!uploadGroup_ || !uploadPhotoPath_) {
        return;
    }
    const kit::Value reviewed = ScreenshotStep::underReview(uploadStep_);
    auto& steps = uploadGroup_->subCells();
    if (const auto found = std::find(steps.begin(), steps.end(), uploadStep_); found != steps.end()) {
        *found = reviewed;
    }
    // The row shows the step as under review when it still shows that step.
    const kit::IndexPath path = *uploadPhotoPath_;
    const int list = getDataIndexWithSection(path.section());
    const TaskHallRow* row = isProgressList(list) ? rowAt(path) : nullptr;
    if (row && row->kind() == TaskHallRow::Kind::Step && row->stepDictionary() == uploadStep_) {
        shownList(list)[std::size_t(path.row())] = TaskHallRow::step(reviewed);
        tableView_->reloadRowsAtIndexPaths({path}, kit::TableViewRowAnimation::None);
    }
    uploadPhotoPath_.reset();
    uploadStep_ = kit::Value();
    uploadGroup_.reset();
}

// --- Taps --------------------------------------------------------------------------------------

void TaskViewController::tableViewDidSelectRowAtIndexPath(kit::TableView& /*tableView*/,
                                                          const kit::IndexPath& indexPath)
{
    const int list = getDataIndexWithSection(indexPath.section());
    if (list == kFeaturedList) {
        tapFeaturedCard(indexPath.row());
        return;
    }
    // While an opening waits for its rows, the rows under its head row are
    // not yet what the open task's state says; taps wait with it.
    if (!isProgressList(list) || openingPending_) {
        return;
    }
    const TaskHallRow* row = rowAt(indexPath);
    if (!row) {
        return;
    }
    switch (row->kind()) {
    case TaskHallRow::Kind::Install:
        return;
    case TaskHallRow::Kind::Step: {
        const kit::Value step = row->stepDictionary();
        if (!IsEmply::isEmply(step["Info1"])) {
            if (step["State"].intValue() == TaskAppSubCell::kStateToDo) {
                handOverScreenshotStep(indexPath, step);
            }
            return;
        }
        closeOpenTaskFromItsRow();
        return;
    }
    case TaskHallRow::Kind::Description:
        closeOpenTaskFromItsRow();
        return;
    case TaskHallRow::Kind::Group:
        tapHeadRow(indexPath, list);
        return;
    }
}

void TaskViewController::tapFeaturedCard(int row)
{
    if (row < 0 || std::size_t(row) >= garnishedAry_.size()) {
        return;
    }
    const auto window = kit::Screen::main().keyWindow();
    const auto root = window ? std::dynamic_pointer_cast<kit::NavigationController>(window->rootController()) : nullptr;
    if (root) {
        root->pushViewController(GarnishedDetailController::initWithGuise(garnishedAry_[std::size_t(row)]), true);
    }
}

std::string TaskViewController::openKey(const kit::IndexPath& indexPath)
{
    return std::to_string(indexPath.section()) + "_" + std::to_string(indexPath.row());
}

bool TaskViewController::isOpenAt(const std::optional<kit::IndexPath>& indexPath) const
{
    if (!indexPath) {
        return false;
    }
    const auto found = appIsOpenDic_.find(openKey(*indexPath));
    return found != appIsOpenDic_.end() && found->second;
}

void TaskViewController::removeOpenRows(const kit::IndexPath& head, int list, kit::TableViewRowAnimation animation)
{
    auto& shown = shownList(list);
    const auto from = shown.begin() + std::min<std::ptrdiff_t>(head.row() + 1, std::ssize(shown));
    shown.erase(from, from + std::min<std::ptrdiff_t>(std::ssize(insertRowsAry_), shown.end() - from));
    if (!insertRowsAry_.empty()) {
        tableView_->deleteRowsAtIndexPaths(insertRowsAry_, animation);
        insertRowsAry_.clear();
        appIsOpenDic_[openKey(head)] = false;
        cellWithoutGroud_ = 0;
    }
}

void TaskViewController::closeOpenTaskFromItsRow()
{
    if (oldIndexPath_) {
        removeOpenRows(*oldIndexPath_, oldList_, kit::TableViewRowAnimation::Top);
    }
}

void TaskViewController::tapHeadRow(kit::IndexPath tapped, int list)
{
    const auto group = rowAt(tapped)->gameGroup();
    installGroup_ = group;
    selectAppId_ = group->appId();
    appUrl_ = group->appUrl().value_or("");

    const bool wasOpen = isOpenAt(oldIndexPath_);
    if (wasOpen && tapped == *oldIndexPath_) {
        isHadFinishTask_ = false;
        removeOpenRows(tapped, list, kit::TableViewRowAnimation::None);
        return;
    }

    double delay = kFirstOpeningDelaySeconds;
    if (oldIndexPath_) {
        delay = 0;
        isHadFinishTask_ = false;
        if (wasOpen) {
            const kit::IndexPath oldHead = *oldIndexPath_;
            const int removed = int(insertRowsAry_.size());
            const bool aboveTapped = !insertRowsAry_.empty() &&
                                     insertRowsAry_.front().section() == tapped.section() &&
                                     insertRowsAry_.front().row() <= tapped.row();
            removeOpenRows(oldHead, oldList_,
                           aboveTapped ? kit::TableViewRowAnimation::Automatic : kit::TableViewRowAnimation::Fade);
            appIsOpenDic_[openKey(oldHead)] = false;
            if (oldHead.section() == tapped.section() && tapped.row() > oldHead.row()) {
                tapped = kit::IndexPath::indexPathForRowInSection(tapped.row() - removed, tapped.section());
            }
        }
    }
    openTask(group, tapped, list, delay);
}

void TaskViewController::openTask(const std::shared_ptr<GameGroup>& group, const kit::IndexPath& tapped, int list,
                                  double delay)
{
    const auto& steps = group->subCells();
    if (!steps.empty() && steps.front()["Step"].intValue() > kScreenshotFirstStep) {
        isHadFinishTask_ = true;
    }
    appIsOpenDic_[openKey(tapped)] = true;
    oldIndexPath_ = tapped;
    oldList_ = list;
    if (delay <= 0) {
        insertOpenedRows();
        return;
    }
    openingPending_ = true;
    const auto me = self();
    const int generation = openingGeneration_;
    kit::RunLoop::main().perform(
        [me, generation] {
            if (generation == me->openingGeneration_) {
                me->openingPending_ = false;
                me->insertOpenedRows();
            }
        },
        delay);
}

void TaskViewController::insertOpenedRows()
{
    if (!oldIndexPath_ || !installGroup_) {
        return;
    }
    const kit::IndexPath head = *oldIndexPath_;
    auto& shown = shownList(oldList_);
    if (std::size_t(head.row()) >= shown.size() || shown[std::size_t(head.row())].gameGroup() != installGroup_) {
        appIsOpenDic_[openKey(head)] = false;
        return;
    }
    std::vector<TaskHallRow> rows;
    for (const auto& step : installGroup_->subCells()) {
        rows.push_back(TaskHallRow::step(step));
    }
    cellWithoutGroud_ = 0;
    if (const auto& description = installGroup_->appdescription(); description && !IsEmply::isEmply(*description)) {
        rows.push_back(TaskHallRow::description(*description));
        ++cellWithoutGroud_;
    }
    rows.push_back(TaskHallRow::install());
    ++cellWithoutGroud_;

    shown.insert(shown.begin() + head.row() + 1, rows.begin(), rows.end());
    std::vector<kit::IndexPath> paths;
    for (int offset = 1; offset <= int(rows.size()); ++offset) {
        paths.push_back(kit::IndexPath::indexPathForRowInSection(head.row() + offset, head.section()));
    }
    tableView_->insertRowsAtIndexPaths(paths, kit::TableViewRowAnimation::Bottom);
    insertRowsAry_ = paths;

    const auto table = tableView_;
    const kit::IndexPath last = paths.back();
    kit::Animation::animate(
        kRevealSeconds, 0, kit::AnimationOptions::None,
        [table, last] { table->scrollToRowAtIndexPath(last, kit::TableViewScrollPosition::None, kit::Animated::No); },
        nullptr);
}

void TaskViewController::followOpenTaskSection()
{
    if (!oldIndexPath_ || !isProgressList(oldList_)) {
        return;
    }
    const int section = getCurrentSectionWithIndex(oldList_);
    if (section < 0 || section == oldIndexPath_->section()) {
        return;
    }
    const bool open = isOpenAt(oldIndexPath_);
    appIsOpenDic_.erase(openKey(*oldIndexPath_));
    oldIndexPath_ = kit::IndexPath::indexPathForRowInSection(oldIndexPath_->row(), section);
    if (open) {
        appIsOpenDic_[openKey(*oldIndexPath_)] = true;
    }
    for (auto& path : insertRowsAry_) {
        path = kit::IndexPath::indexPathForRowInSection(path.row(), section);
    }
}
