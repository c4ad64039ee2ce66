// The network lost and found again, as a person meets it. No network at
// launch (nothing answers at the service, or airplane mode) brings up the
// network alert; once the network is back, the alert's button leads to the
// login and the lists load. The service gone while the application is in
// use: a connection the stopped service refuses is a failure at once, so a
// tab chosen then shows the network alert at once (its re-sends are refused
// as fast), keeps what it showed, and "点击刷新" brings it back within two
// seconds of the service's return, every list of it, also those that gave
// up without a word, without another tab being chosen; the daily
// activities keep their rows and the account tab's head row its number and
// balance under the alert, the head row also when the program starts again
// without the service; a
// limit check that meets no service lets the exchange button be tapped
// again, and an order that meets none is asked for again under its own
// token until the user is told that its outcome is still being checked,
// never invited to pay again: the next try asks about it, and the balance
// at the service moves once, for the order that went through; the question composer and a post's reply
// box keep the text for another try, and what is sent later reaches the
// service once.
//
// Time is virtual: the clock moves a little with each turn of the loop, and
// stands still while the service answers, so "at once" and "within two
// seconds" are facts of the clock, not of the machine's speed; a request
// times out only where the journey pauses the service.

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/ShareList.h"
#include "ActivityCentre/ShareTableView.h"
#include "ActivityCentre/TakePartCell.h"
#include "ActivityCentre/TakePartList.h"
#include "ActivityCentre/TakePartTableView.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/MessageCell.h"
#include "Community/MessageList.h"
#include "Community/MessageViewController.h"
#include "Community/ShowPostsBoard.h"
#include "Community/ShowPostsDetailCommentCell.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Community/ShowPostsReplyBox.h"
#include "Community/ShowPostsTableView.h"
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "MyAccount/User.h"
#include "Net/AirplaneMode.h"
#include "Net/URLConnection.h"
#include "Presentation/CButton.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/NetPrompt.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "UI/TextView.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every screen's requests time out after this long: an alert that comes
// sooner came of refused connections, not of time-outs.
constexpr double kRequestTimeoutSeconds = 10;
// How soon after the service's return a list shows again.
constexpr double kBackWithinSeconds = 2;
// The demo's "viewFreshTime": a tab left this long reloads when chosen again.
constexpr double kTabRefreshSeconds = 31;
constexpr const char* kDisclaimerOk = "好的，我知道了";
constexpr const char* kConfirmOrder = "确定";
constexpr const char* kOrderStillPending = "兑换结果确认中，请勿重复兑换";
constexpr const char* kQuestion = "请问兑换的话费多久到账？谢谢客服！";

bool showsNetworkAlert()
{
    return ShownViews::alert(NetPrompt::kTitle, std::string(NetPrompt::kMessage));
}

bool showsLoadedTaskHall(const WindowRun& run)
{
    return AppMilestones::showsLoadedTaskList(*run.delegate()) && !showsNetworkAlert();
}

std::shared_ptr<kit::NavigationController> rootNavigation(const WindowRun& run)
{
    return std::dynamic_pointer_cast<kit::NavigationController>(run.delegate()->window()->rootController());
}

template <class Screen>
std::shared_ptr<Screen> topScreen(const WindowRun& run)
{
    const auto navigation = rootNavigation(run);
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

// What the service holds for the user, as the operator's show-user prints it.
nlohmann::json serviceUser(const LocalService& service, const std::string& user)
{
    std::string printed;
    for (const auto& line : service.admin({"show-user", user}).value_or(std::vector<std::string>{}))
        printed += line;
    return nlohmann::json::parse(printed, nullptr, false);
}

// Pumps until the network alert shows, and gives the seconds on the clock
// since `start`; nothing when it did not show.
std::optional<double> secondsUntilTheNetworkAlert(WindowRun& run, double start)
{
    if (!run.pumpUntil(showsNetworkAlert))
        return std::nullopt;
    return kit::Clock::now() - start;
}

// A screen that met a stopped service: the alert came before the first
// time-out could, its re-sends refused as fast as the first request.
void expectAlertAtOnce(const std::optional<double>& seconds)
{
    ASSERT_TRUE(seconds) << "the network alert did not show";
    EXPECT_LT(*seconds, kRequestTimeoutSeconds);
}

// Clicks "点击刷新" as soon as the screen is still and waits for `loaded`;
// false when it did not come within kBackWithinSeconds of the click on the
// clock. The clock stands still while the service answers, so that a
// machine slow to answer never counts against the application.
[[nodiscard]] ::testing::AssertionResult backWithinTwoSeconds(WindowRun& run, const std::function<bool()>& loaded)
{
    if (!run.clickAlertButton(NetPrompt::kButtonTitle))
        return ::testing::AssertionFailure() << "no network alert to click";
    const double back = kit::Clock::now();
    if (!run.pumpUntilWithRepliesAtOnce(loaded))
        return ::testing::AssertionFailure() << "the list did not come back";
    const double seconds = kit::Clock::now() - back;
    if (seconds >= kBackWithinSeconds)
        return ::testing::AssertionFailure() << "the list came back only after " << seconds << " s";
    return ::testing::AssertionSuccess();
}

// --- No network at launch ---------------------------------------------------------

// How the network is missing when the application starts, and how it comes
// back.
struct OfflineLaunch {
    const char* name;
    std::function<void(LocalService&)> goOffline;
    std::function<void(LocalService&, WindowRun&)> comeBack;
};

// Named by its name in test output, not by its bytes.
void PrintTo(const OfflineLaunch& launch, std::ostream* out)
{
    *out << launch.name;
}

const OfflineLaunch kOfflineLaunches[] = {
    {"NothingAnswersAtTheService", [](LocalService& service) { service.stop(); },
     [](LocalService& service, WindowRun&) { ASSERT_TRUE(service.start()); }},
    {"AirplaneMode", [](LocalService&) { kit::AirplaneMode::setOn(true); },
     [](LocalService&, WindowRun& run) {
         run.pressKey(SDLK_F4);
         ASSERT_FALSE(kit::AirplaneMode::isOn());
     }},
};

class OfflineLaunchJourneyTest : public JourneyTest, public testing::WithParamInterface<OfflineLaunch> {};

TEST_P(OfflineLaunchJourneyTest, TheNetworkAlertShowsAndOnceTheNetworkIsBackItsButtonLogsInAndTheListsLoad)
{
    GetParam().goOffline(service);
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil(showsNetworkAlert)) << "no network alert";
    EXPECT_FALSE(AppMilestones::showsLoadedTaskList(*run.delegate()));

    GetParam().comeBack(service, run);
    ASSERT_TRUE(run.clickAlertButton(NetPrompt::kButtonTitle));
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTaskHall(run); })) << "the lists did not load";
    EXPECT_FALSE(userId().empty());
}

INSTANTIATE_TEST_SUITE_P(Launch, OfflineLaunchJourneyTest, testing::ValuesIn(kOfflineLaunches),
                         [](const testing::TestParamInfo<OfflineLaunch>& info) { return info.param.name; });

bool showsLoadedAccount(const WindowRun& run)
{
    const auto& account = run.delegate()->wel()->user();
    return account->user() && !account->isRequesting();
}

using FirstLaunchJourneyTest = JourneyTest;

// The account tab's head row as a person reads it: the user's number line
// and the balance, each when it shows.
struct HeadRowShown {
    std::optional<std::string> number;
    std::optional<std::string> beans;

    bool operator==(const HeadRowShown&) const = default;
};

std::optional<std::string> shownText(const std::shared_ptr<kit::Label>& label)
{
    if (!label || label->isHidden() || label->alpha() == 0)
        return std::nullopt;
    return label->text();
}

HeadRowShown headRow(const WindowRun& run)
{
    const auto head = run.delegate()->wel()->user()->cellAt(NewUserCenterController::kHeadRow);
    if (!head)
        return {};
    return {shownText(head->numberLabel()), shownText(head->userJdsLab())};
}

// Shows `what` of the head row without "(null)" or an empty number.
::testing::AssertionResult showsNoEmptyField(const std::optional<std::string>& what, const std::string& prefix)
{
    if (!what)
        return ::testing::AssertionSuccess();
    if (*what == prefix || what->find("(null)") != std::string::npos)
        return ::testing::AssertionFailure() << "shows \"" << *what << "\"";
    return ::testing::AssertionSuccess();
}

TEST_F(FirstLaunchJourneyTest, TheAccountTabOpenedBeforeTheFirstLoginFillsItsHeadRowAndRowsOnceTheServiceAnswers)
{
    // A service that takes the connection and never answers holds the first
    // login until its time-out, so the tab is chosen before the network alert
    // can cover the tab bar.
    service.pause();
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return run.delegate()->wel() && run.delegate()->wel()->user(); }));
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    ASSERT_TRUE(run.pumpUntil(showsNetworkAlert)) << "no network alert";
    ASSERT_EQ(run.delegate()->wel()->selectedIndex(), std::size_t(int(RVViewController::Tab::Account) - 1));
    EXPECT_TRUE(showsNoEmptyField(headRow(run).number, "Marvik号:"));
    EXPECT_TRUE(showsNoEmptyField(headRow(run).beans, ""));

    service.resume();
    ASSERT_TRUE(run.clickAlertButton(NetPrompt::kButtonTitle));
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedAccount(run) && !showsNetworkAlert(); }))
        << "the account tab did not load";
    const auto code = service.userFigure(userId(), "inviteCode");
    const auto beans = service.beansOf(userId());
    ASSERT_TRUE(code && beans);
    const auto filled = [&] {
        const HeadRowShown shown = headRow(run);
        return shown.number == "Marvik号:" + *code && shown.beans == std::to_string(*beans) &&
               ShownViews::label("邀请奖励") != nullptr;
    };
    EXPECT_TRUE(run.pumpUntil(filled)) << "the head row shows \"" << headRow(run).number.value_or("") << "\" and \""
                                       << headRow(run).beans.value_or("") << "\"";

    JourneySteps::chooseTab(run, RVViewController::Tab::TaskHall);
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    EXPECT_TRUE(run.pumpUntil(filled)) << "switching tabs lost the head row or the invitations";
}

// --- The service gone while the application is in use ------------------------------

bool showsPrizes(const WindowRun& run)
{
    return !run.delegate()->wel()->reward()->goodsList().temporaryAllGoodsAry().empty() && !showsNetworkAlert();
}

// A tab that loads again when chosen: the task hall and the prize tab after
// a while on another tab, the account tab each time.
struct ReloadingTab {
    const char* name;
    RVViewController::Tab tab;
    // The tab left for meanwhile.
    RVViewController::Tab otherTab;
    // How long the tab is left, so that choosing it again loads it.
    double awaySeconds;
    // Whether the tab shows what it loaded (under the alert, if one shows).
    std::function<bool(const WindowRun&)> showsWhatItLoaded;
    // A check of whether the tab has loaded anew since it is made.
    std::function<std::function<bool()>(const WindowRun&)> watchForLoad;
    // Brings up the page of the tab that is watched, once the tab shows.
    std::function<void(WindowRun&)> showPage = {};
};

void PrintTo(const ReloadingTab& tab, std::ostream* out)
{
    *out << tab.name;
}

bool showsLoadedTab(const WindowRun& run, RVViewController::Tab tab)
{
    return tab == RVViewController::Tab::Account ? showsLoadedAccount(run) : showsLoadedTaskHall(run);
}

bool taskHallShowsItsList(const WindowRun& run)
{
    return AppMilestones::showsLoadedTaskList(*run.delegate());
}

// The profile, and the head row showing its balance.
bool accountShowsItsProfile(const WindowRun& run)
{
    const auto& account = run.delegate()->wel()->user();
    const auto head = account->cellAt(NewUserCenterController::kHeadRow);
    const auto& beans = head->userJdsLab();
    return account->user() != nullptr && !beans->isHidden() &&
           beans->text() == std::to_string(account->user()->userBean());
}

bool prizeTabShowsItsPrizes(const WindowRun& run)
{
    return !run.delegate()->wel()->reward()->goodsList().temporaryAllGoodsAry().empty();
}

// A stored load time that moves on with each load of the tab.
std::function<bool()> watchLoadTime(const WindowRun& run, std::function<kit::Value()> loadTime,
                                    std::function<bool(const WindowRun&)> shows)
{
    const long long loaded = loadTime().longLongValue();
    return [&run, loaded, loadTime, shows] { return loadTime().longLongValue() > loaded && shows(run); };
}

std::function<bool()> watchTaskHall(const WindowRun& run)
{
    return watchLoadTime(
        run, [] { return MyUserDefault::standardUserDefaults().getDaTingRefreshTime(); }, showsLoadedTaskHall);
}

std::function<bool()> watchPrizeTab(const WindowRun& run)
{
    return watchLoadTime(
        run, [] { return MyUserDefault::standardUserDefaults().getRewordRefreshTime(); }, showsPrizes);
}

// Each reply gives the tab a new profile.
std::function<bool()> watchAccount(const WindowRun& run)
{
    const std::shared_ptr<User> shown = run.delegate()->wel()->user()->user();
    return [&run, shown] {
        return run.delegate()->wel()->user()->user() != shown && showsLoadedAccount(run) && !showsNetworkAlert();
    };
}

const ShareList& shareList(const WindowRun& run)
{
    return run.delegate()->wel()->active()->shareTableView()->list();
}

// The activity centre on its share page: the daily activities and the
// share entries both show, the daily list's rows laid out in its table.
bool activityCentreShowsItsLists(const WindowRun& run)
{
    const auto& centre = run.delegate()->wel()->active();
    const auto& daily = centre->takePartTableView();
    return !daily->list().shownRows().empty() && !daily->visibleCells().empty() && shareList(run).rowCount() > 0;
}

// The tab's reload starts each of its lists again from page 1: the share
// list, the daily list and the show-off board, which replies of the service
// then bring in.
std::function<bool()> watchActivityCentre(const WindowRun& run)
{
    return [&run] {
        const auto& centre = run.delegate()->wel()->active();
        const ShareList& share = shareList(run);
        const TakePartList& daily = centre->takePartTableView()->list();
        const ShowPostsBoard& board = centre->showPostsTableView()->board();
        return share.page() > 1 && !share.isRequesting() && daily.pageToRequest() > 1 && !daily.isRequesting() &&
               board.pageNum() > 1 && !board.isRequesting() && activityCentreShowsItsLists(run) &&
               !showsNetworkAlert();
    };
}

void showSharePage(WindowRun& run)
{
    ASSERT_TRUE(run.clickShowing(ActivityCenterViewController::kShareTab));
    JourneySteps::closeDisclaimer(run);
}

const ReloadingTab kReloadingTabs[] = {
    {"TaskHall", RVViewController::Tab::TaskHall, RVViewController::Tab::Account, kTabRefreshSeconds,
     taskHallShowsItsList, watchTaskHall},
    {"Account", RVViewController::Tab::Account, RVViewController::Tab::TaskHall, 0, accountShowsItsProfile,
     watchAccount},
    {"Prize", RVViewController::Tab::Prize, RVViewController::Tab::TaskHall, kTabRefreshSeconds,
     prizeTabShowsItsPrizes, watchPrizeTab},
    {"ActivityCentre", RVViewController::Tab::ActivityCentre, RVViewController::Tab::TaskHall, 0,
     activityCentreShowsItsLists, watchActivityCentre, showSharePage},
};

// Every request the application sent has ended, answered or failed.
bool nothingUnderWay()
{
    return kit::URLConnection::connectionsUnderWay() == 0;
}

class ReloadingTabJourneyTest : public JourneyTest, public testing::WithParamInterface<ReloadingTab> {
protected:
    // The time away goes by on the clock, which stands still while the
    // service answers the other tab. What the time away sets off ends too
    // before the service stops, so that only the tab chosen again meets the
    // stopped service.
    void leaveForAWhile(WindowRun& run)
    {
        JourneySteps::chooseTab(run, GetParam().otherTab);
        ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTab(run, GetParam().otherTab); }));
        run.letTimePass(GetParam().awaySeconds);
        ASSERT_TRUE(run.pumpUntil(nothingUnderWay));
        ASSERT_FALSE(showsNetworkAlert()) << "the time away met no service";
    }
};

TEST_P(ReloadingTabJourneyTest, AStoppedServiceBringsTheAlertAtOnceTheTabKeepsItsListAndTheButtonBringsItBack)
{
    const ReloadingTab& tab = GetParam();
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTaskHall(run); }));
    JourneySteps::chooseTab(run, tab.tab);
    JourneySteps::closeDisclaimer(run);
    if (tab.showPage) {
        ASSERT_NO_FATAL_FAILURE(tab.showPage(run));
    }
    ASSERT_TRUE(run.pumpUntil([&] { return tab.showsWhatItLoaded(run) && !showsNetworkAlert(); }));

    ASSERT_NO_FATAL_FAILURE(leaveForAWhile(run));
    const auto loaded = tab.watchForLoad(run);
    service.stop();
    const double chosen = kit::Clock::now();
    JourneySteps::chooseTab(run, tab.tab);
    expectAlertAtOnce(secondsUntilTheNetworkAlert(run, chosen));
    EXPECT_TRUE(tab.showsWhatItLoaded(run)) << "the tab lost what it showed";

    ASSERT_TRUE(service.start());
    EXPECT_TRUE(backWithinTwoSeconds(run, loaded));
    EXPECT_EQ(run.delegate()->wel()->selectedIndex(), std::size_t(int(tab.tab) - 1)) << "another tab was chosen";
}

INSTANTIATE_TEST_SUITE_P(Tabs, ReloadingTabJourneyTest, testing::ValuesIn(kReloadingTabs),
                         [](const testing::TestParamInfo<ReloadingTab>& info) { return info.param.name; });

using NetworkJourneyTest = JourneyTest;

// --- An outage met on the account tab and the daily list --------------------------

// The titles of the daily activities the list shows on the screen, top
// first; empty when the list or its page is not on the screen.
std::vector<std::string> shownDailyTitles(const WindowRun& run)
{
    const auto& centre = run.delegate()->wel()->active();
    const auto daily = centre ? centre->takePartTableView() : nullptr;
    std::vector<std::string> titles;
    if (!daily || !daily->window())
        return titles;
    for (const auto& cell : daily->visibleCells()) {
        const auto row = std::dynamic_pointer_cast<TakePartCell>(cell);
        if (row && ShownViews::label(row->titleLab()->text()) == row->titleLab())
            titles.push_back(row->titleLab()->text());
    }
    return titles;
}

// The daily list took the first page of its reload, and shows it.
bool dailyListTookItsFirstPage(const WindowRun& run)
{
    const TakePartList& daily = run.delegate()->wel()->active()->takePartTableView()->list();
    return daily.pageToRequest() > 1 && !daily.isRequesting() && !shownDailyTitles(run).empty() &&
           !showsNetworkAlert();
}

// The head row's number and balance as the service knows them for `user`.
HeadRowShown headRowAtTheService(const LocalService& service, const std::string& user)
{
    const auto code = service.userFigure(user, "inviteCode");
    const auto beans = service.beansOf(user);
    if (!code || !beans)
        return {};
    return {"Marvik号:" + *code, std::to_string(*beans)};
}

std::ostream& operator<<(std::ostream& out, const HeadRowShown& shown)
{
    return out << "\"" << shown.number.value_or("(nothing)") << "\" and \"" << shown.beans.value_or("(nothing)") << "\"";
}

TEST_F(NetworkJourneyTest, WhileTheServiceIsAwayTheHeadRowKeepsItsNumberAndTheDailyListItsRows)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTaskHall(run); }));
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    const HeadRowShown known = headRowAtTheService(service, userId());
    ASSERT_TRUE(known.number && known.beans);
    ASSERT_TRUE(run.pumpUntil([&] { return headRow(run) == known && !showsNetworkAlert(); }))
        << "the head row shows " << headRow(run);
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);
    std::vector<std::string> titles;
    ASSERT_TRUE(run.pumpUntil([&] {
        titles = shownDailyTitles(run);
        return !titles.empty() && !showsNetworkAlert();
    })) << "the daily list did not load";
    JourneySteps::chooseTab(run, RVViewController::Tab::TaskHall);

    // The service goes: choosing the activity centre again reloads its lists,
    // which meet nothing; the alert comes, and the rows stay under it, also
    // after "点击刷新" meets nothing again.
    service.stop();
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    ASSERT_TRUE(run.pumpUntil(showsNetworkAlert));
    run.settle();
    EXPECT_EQ(shownDailyTitles(run), titles) << "the daily list lost its rows under the network alert";
    ASSERT_TRUE(run.clickAlertButton(NetPrompt::kButtonTitle));
    ASSERT_TRUE(run.pumpUntil(showsNetworkAlert)) << "a refresh that met nothing showed no alert";
    run.settle();
    EXPECT_EQ(shownDailyTitles(run), titles) << "a refresh that met nothing emptied the daily list";

    ASSERT_TRUE(service.start());
    EXPECT_TRUE(backWithinTwoSeconds(run, [&] { return dailyListTookItsFirstPage(run); }));
    EXPECT_EQ(shownDailyTitles(run), titles);

    // The service goes again: the account tab, which reloads each time it
    // is chosen, keeps its number and balance under the alert.
    service.stop();
    const auto reloaded = watchAccount(run);
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    ASSERT_TRUE(run.pumpUntil(showsNetworkAlert));
    run.settle();
    EXPECT_EQ(headRow(run), known) << "under the network alert the head row shows " << headRow(run);

    ASSERT_TRUE(service.start());
    EXPECT_TRUE(backWithinTwoSeconds(run, reloaded));
    EXPECT_EQ(headRow(run), known);

    // Started again while the service hangs (its login held, so the tab is
    // chosen before the alert covers the tab bar): the head row shows what
    // the last run knew.
    service.pause();
    WindowRun& again = launch();
    ASSERT_TRUE(again.pumpUntil([&] { return again.delegate()->wel() && again.delegate()->wel()->user(); }));
    JourneySteps::chooseTab(again, RVViewController::Tab::Account);
    ASSERT_TRUE(again.pumpUntil(showsNetworkAlert)) << "no network alert";
    EXPECT_EQ(headRow(again), known) << "started without the service, the head row shows " << headRow(again);
    service.resume();
    EXPECT_TRUE(backWithinTwoSeconds(again, [&] { return showsLoadedAccount(again) && headRow(again) == known; }));
}

// A service slow to answer, as on a machine busy with other work, times
// nothing out: the clock stands still while the service works, however many
// turns of the loop its answer takes. The journey plays the busy machine
// with a service frozen for a while that, as far as the clock knows, works.
TEST_F(NetworkJourneyTest, AServiceSlowToAnswerTimesNothingOut)
{
    // Far more turns than the clock, moving on with each, would need to
    // reach a request's time-out.
    constexpr int kSlowTurns = int(4 * kRequestTimeoutSeconds / WindowRun::kClockStepSeconds);
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTaskHall(run); }));
    run.setServiceHanging({});
    const auto reloaded = watchAccount(run);
    service.pause();
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    const double chosen = kit::Clock::now();
    int turns = 0;
    bool alerted = false;

    ASSERT_TRUE(run.pumpUntil([&] {
        if (++turns == kSlowTurns)
            service.resume();
        alerted = alerted || showsNetworkAlert();
        return turns > kSlowTurns && reloaded();
    })) << "the account tab did not load";
    EXPECT_FALSE(alerted) << "a request timed out while the service worked";
    EXPECT_LT(kit::Clock::now() - chosen, kRequestTimeoutSeconds);
}

void openFirstPrize(WindowRun& run)
{
    const auto& table = run.delegate()->wel()->reward()->goodsContent();
    const auto row = std::dynamic_pointer_cast<RewardGoodsView>(
        table->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_NE(row, nullptr);
    run.click(row->leftBtn());
    ASSERT_TRUE(run.pumpUntil([&] {
        const auto detail = topScreen<GoodsDetailsController>(run);
        return detail && detail->exchangeButton() && detail->goodsModel();
    })) << "the prize's detail did not load";
}

std::shared_ptr<kit::View> exchangeButton(const WindowRun& run)
{
    return topScreen<GoodsDetailsController>(run)->exchangeButton();
}

// The exchange button checks the user's limit at the service before the
// confirmation asks.
void askToOrder(WindowRun& run)
{
    run.click(exchangeButton(run));
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::alert(DidRewardView::kAlertTitle); }))
        << "no order confirmation";
}

TEST_F(NetworkJourneyTest, ThePrizeTabSendsItsPageAgainAndAnOrderThatMetNoServiceIsPaidOnceWhenSentAgain)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTaskHall(run); }));
    const std::string user = userId();

    // The first visit meets no service: the alert at once over the empty
    // list, and its button fills the list once the service is back.
    service.stop();
    const double chosen = kit::Clock::now();
    JourneySteps::chooseTab(run, RVViewController::Tab::Prize);
    expectAlertAtOnce(secondsUntilTheNetworkAlert(run, chosen));
    EXPECT_FALSE(showsPrizes(run));
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(backWithinTwoSeconds(run, [&] { return showsPrizes(run); }));
    ASSERT_TRUE(run.clickShowing(kDisclaimerOk));

    ASSERT_NO_FATAL_FAILURE(openFirstPrize(run));
    const auto prize = topScreen<GoodsDetailsController>(run)->goodsModel();
    const auto before = serviceUser(service, user);
    ASSERT_TRUE(before.contains("beans"));

    // The limit check meets no service: refused at once, no confirmation,
    // and the button takes a tap again (the order below taps it).
    service.stop();
    run.click(exchangeButton(run));
    ASSERT_TRUE(run.pumpUntil([&] { return exchangeButton(run)->isUserInteractionEnabled(); }));
    EXPECT_FALSE(ShownViews::alert(DidRewardView::kAlertTitle));
    ASSERT_TRUE(service.start());

    // The order itself meets no service: asked for again, then told to be still under check.
    ASSERT_NO_FATAL_FAILURE(askToOrder(run));
    service.stop();
    ASSERT_TRUE(run.clickAlertButton(kConfirmOrder));
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::label(DidRewardView::kUnsureText) != nullptr; }))
        << "the user is not told that the outcome is being checked";
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(kOrderStillPending); })) << "no word of the unknown outcome";
    EXPECT_FALSE(ShownViews::toast("连接超时，请稍后再试"));
    EXPECT_EQ(serviceUser(service, user)["beans"], before["beans"]);
    EXPECT_NE(topScreen<GoodsDetailsController>(run), nullptr) << "the detail did not stay for another try";

    // The next try asks about that order instead of offering another, and
    // it is paid now.
    ASSERT_TRUE(service.start());
    run.click(exchangeButton(run));
    ASSERT_TRUE(run.pumpUntil([&] { return topScreen<RewardListViewController>(run) != nullptr; }))
        << "the order sent again was not paid";
    EXPECT_FALSE(ShownViews::alert(DidRewardView::kAlertTitle)) << "another order was offered";
    EXPECT_EQ(serviceUser(service, user)["beans"].get<long long>(), before["beans"].get<long long>() - prize->needBean())
        << "the balance did not move exactly once by the prize's price";
}

std::shared_ptr<CommentViewController> shownComposer(const WindowRun& run)
{
    const auto navigation = rootNavigation(run);
    return navigation ? std::dynamic_pointer_cast<CommentViewController>(navigation->presentedViewController()) : nullptr;
}

void openQuestionComposer(WindowRun& run)
{
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedAccount(run); }));
    run.click(run.delegate()->wel()->user()->cellAt(NewUserCenterController::kMessagesRow));
    std::shared_ptr<MessageViewController> centre;
    ASSERT_TRUE(run.pumpUntil([&] {
        centre = topScreen<MessageViewController>(run);
        return centre && centre->list().currentPage() > 0 && !LoadingView::showLoadingView().animationView();
    })) << "the message centre did not load";
    const auto askRow = std::dynamic_pointer_cast<MessageCell>(
        centre->messageTable()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(MessageList::kAskRow, 0)));
    ASSERT_NE(askRow, nullptr);
    run.click(askRow->askButton());
    ASSERT_TRUE(run.pumpUntil([&] { return shownComposer(run) != nullptr; }));
}

TEST_F(NetworkJourneyTest, TheQuestionComposerKeepsItsTextWhenNoServiceAnswersAndSendsItOnceLater)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return showsLoadedTaskHall(run); }));
    const std::string user = userId();
    ASSERT_NO_FATAL_FAILURE(openQuestionComposer(run));
    const auto composer = shownComposer(run);
    run.click(composer->textView());
    run.type(kQuestion);
    ASSERT_EQ(composer->textView()->text(), kQuestion);
    const auto before = serviceUser(service, user);

    service.stop();
    run.click(composer->sendButton());
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(CommentViewController::kSendFailed); }));
    EXPECT_EQ(shownComposer(run), composer) << "the composer closed";
    EXPECT_EQ(composer->textView()->text(), kQuestion) << "the draft was lost";
    EXPECT_EQ(serviceUser(service, user)["messages"], before["messages"]);

    ASSERT_TRUE(service.start());
    run.click(composer->sendButton());
    ASSERT_TRUE(run.pumpUntil([&] { return !shownComposer(run) && ShownViews::label(kQuestion); }))
        << "the message centre does not show the question";
    EXPECT_EQ(serviceUser(service, user)["messages"].get<long long>(), before["messages"].get<long long>() + 1);
}

// --- The reply box ------------------------------------------------------------------

constexpr int kPushedPost = 1;
constexpr const char* kReply = "恭喜恭喜，我也在攒金豆换视频会员";

kit::Value pushAboutThePost()
{
    kit::Value payload = kit::Value::dictionary();
    payload.set("sd", kit::Value(kPushedPost));
    return payload;
}

// The user's replies on the post that the service holds.
std::int64_t repliesAtTheService(const LocalService& service, const std::string& user)
{
    return ServiceDatabase(service.database()).replyCount(kPushedPost, std::stoll(user), kReply);
}

// The first reply row shows the reply (its lines as the board shows them,
// each ended).
bool showsReplyOnTop(const ShowPostsDetailViewController& detail)
{
    for (const auto& cell : detail.tableView()->visibleCells()) {
        if (const auto reply = std::dynamic_pointer_cast<ShowPostsDetailCommentCell>(cell))
            return reply->connentLab()->text() == std::string(kReply) + "\n";
    }
    return false;
}

TEST_F(NetworkJourneyTest, TheReplyBoxKeepsItsTextWhenNoServiceAnswersAndTheReplyIsStoredOnceLater)
{
    {
        WindowRun& first = launch();
        ASSERT_TRUE(first.pumpUntil([&] { return showsLoadedTaskHall(first); }));
    }
    // The hall under the post's detail waits until it shows again, so the
    // launch's login is seen by its notification.
    const auto logins = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(logins, AppNotifications::kLoggedInNotification,
                                                         [logins](const kit::Notification&) { ++*logins; });
    WindowRun& run = launch(pushAboutThePost());
    std::shared_ptr<ShowPostsDetailViewController> detail;
    ASSERT_TRUE(run.pumpUntil([&] {
        detail = topScreen<ShowPostsDetailViewController>(run);
        return detail && detail->replyBox() && *logins > 0 && !showsNetworkAlert();
    })) << "the post's detail with its reply box did not open";
    const std::string user = userId();
    const auto box = detail->replyBox();
    run.click(box->textView());
    run.type(kReply);
    ASSERT_EQ(box->textView()->text(), kReply);

    service.stop();
    run.click(box->sendBtn());
    ASSERT_TRUE(run.pumpUntil([&] { return !detail->isSending(); })) << "the reply never gave up";
    EXPECT_EQ(box->textView()->text(), kReply) << "the draft was lost";
    EXPECT_EQ(repliesAtTheService(service, user), 0);

    ASSERT_TRUE(service.start());
    run.click(box->sendBtn());
    ASSERT_TRUE(run.pumpUntil([&] { return box->textView()->text().empty() && showsReplyOnTop(*detail); }))
        << "the reply does not show on the post";
    EXPECT_EQ(repliesAtTheService(service, user), 1);
}

}

