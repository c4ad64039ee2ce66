#include "Application/AppTour.h"

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "ActivityCentre/VisitViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Base/MyUserDefault.h"
#include "Community/ShowPostsDetailCommentCell.h"
#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"
#include "Journeys/LocalService.h"
#include "Journeys/ServiceDatabase.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "Presentation/MarvikScrollView.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/ExchangeQViewController.h"
#include "ShellMain.h"
#include "ShellTestFixture.h"
#include "TaskHall/PhotoViewController.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "TaskHall/UploadViewController.h"
#include "UI/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

class AppTourTest : public ShellTest {
protected:
    // The program lays its text out with the fonts it draws with; the tour
    // looks at the labels' pixels, so it runs as the program does.
    AppTourTest() : ShellTest(kit::UITestEnvironment::Metrics::Pango) {}

    void SetUp() override
    {
        ShellTest::SetUp();
        // The tour talks to a real service process and waits in real time, as
        // the program does, so the application's own delays run on the real
        // clock too.
        kit::Clock::useReal();
    }
};

constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
constexpr int kTourBeans = 1000;
constexpr int kTourScratchCards = 2;

// Gives the tour's new user beans to bet with and scratch cards, at the
// service; the client's cached balance follows, as a fresh user information
// would set it. Returns the balance the client kept before.
long long letPlay(const LocalService& service)
{
    auto& settings = MyUserDefault::standardUserDefaults();
    const std::string user = settings.getUserId().description();
    const long long before = settings.getUserBeanNum().longLongValue();
    EXPECT_TRUE(service.admin({"credit-beans", user, std::to_string(kTourBeans)}));
    EXPECT_TRUE(service.admin({"set-chances", user, "scratch", std::to_string(kTourScratchCards)}));
    settings.setUserBeanNum(before + kTourBeans);
    return before;
}

// The operator delivers every order of the tour's user, with a note.
void deliverOrders(const LocalService& service)
{
    const ServiceDatabase records(service.database());
    const std::string user = MyUserDefault::standardUserDefaults().getUserId().description();
    for (const auto& order : records.orders(std::stoll(user)))
        EXPECT_TRUE(service.admin({"deliver-order", std::to_string(order.id), "顺丰 SF1234567890"}));
}

bool near(kit::Color seen, kit::Color expected)
{
    auto close = [](double a, double b) { return std::abs(a - b) <= 3; };
    return close(seen.red255(), expected.red255()) && close(seen.green255(), expected.green255())
        && close(seen.blue255(), expected.blue255());
}

TEST_F(AppTourTest, HeadlessTourLogsInAndPhotographsEachTabAgainstTheLocalService)
{
    LocalService service(directory / "service.db");
    ASSERT_TRUE(service.isRunning());
    const auto tourDirectory = directory / "tour";
    long long balanceBeforeGames = 0;
    std::ostringstream out;
    std::ostringstream err;
    auto delegate = std::make_shared<AppDelegate>();
    const int status = ShellMain::run(
        {"--service", service.serviceURL(), "--data-dir", (directory / "client").string(), "--headless", "--tour", tourDirectory.string()},
        {.makeDelegate = [delegate] { return delegate; },
         .makeTour = [delegate, &service, &balanceBeforeGames] {
             return AppTour::make(
                 delegate,
                 {.prepareGames = [&service, &balanceBeforeGames] { balanceBeforeGames = letPlay(service); },
                  .furtherStates = {.deliverOrders = [&service] { deliverOrders(service); },
                                    .closeGuessPeriod = [&service] {
                                        EXPECT_TRUE(service.admin({"close-guess-period"}));
                                    }},
                  .boardPull = {.holdReplies = [&service] { service.pause(); },
                                .releaseReplies = [&service] { service.resume(); }}});
         }},
        out, err);
    ASSERT_EQ(status, 0) << err.str();

    const double barTop = 568 - RVViewController::kBarHeight;
    struct Shot {
        const char* name;
        bool showsTabBar;
        kit::Color barColor = kOrange;
    };
    for (const Shot& shot : {Shot{"01-task-hall.png", true}, Shot{"02-featured-task.png", false},
                             Shot{"03-task-hall-open-task.png", true}, Shot{"04-activity-centre.png", true},
                             Shot{"05-prize-exchange.png", true}, Shot{"06-my-account.png", true},
                             Shot{"11-phone-credit-form.png", false}, Shot{"12-address-form-picker.png", false},
                             Shot{"13-message-centre.png", false}, Shot{"14-composer-question.png", false},
                             Shot{"15-message-centre-asked.png", false}, Shot{"16-composer-comment.png", false},
                             Shot{"17-composer-show-off.png", false}, Shot{"18-common-questions.png", false},
                             Shot{"19-scratch-card.png", false, ScratchViewController::kPurple},
                             Shot{"20-scratch-card-scratched.png", false, ScratchViewController::kPurple},
                             Shot{"21-shake-draw.png", false, ShakeViewController::kRed},
                             Shot{"22-shake-draw-revealed.png", false, ShakeViewController::kRed},
                             Shot{"23-number-guess.png", false, GuessViewController::kOrange},
                             Shot{"24-number-guess-bet.png", false, GuessViewController::kOrange}}) {
        SCOPED_TRACE(shot.name);
        const auto picture = kit::Image::fromFile(tourDirectory / shot.name);
        ASSERT_NE(picture, nullptr) << out.str() << err.str();
        EXPECT_EQ(picture->pixelWidth(), 640);
        EXPECT_EQ(picture->pixelHeight(), 1136);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), shot.barColor));
        if (shot.showsTabBar) {
            EXPECT_TRUE(near(picture->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
            EXPECT_TRUE(near(picture->pixelAt(320, int(barTop * 2)), RVViewController::kBarLineColor));
        }
    }
    EXPECT_NE(out.str().find("06-my-account.png"), std::string::npos);

    // The prize exchange: the prize tab, a prize's detail, the confirmation
    // its exchange button asks for (the tour's new user holds the demo's
    // welcome beans; the tour waits for the alert "兑换确认") and, the order
    // confirmed, the exchange records listing the ordered prize (the tour
    // waits for its row).
    for (const char* name : {"07-prize-list.png", "08-prize-detail.png", "09-exchange-confirmation.png",
                             "10-exchange-records.png"}) {
        SCOPED_TRACE(name);
        const auto picture = kit::Image::fromFile(tourDirectory / name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixelHeight(), 1136);
    }
    // The order was paid: before the games, the balance the client keeps is
    // the demo's welcome beans less the price of the first prize.
    constexpr long long kDemoWelcomeBeans = 5000;
    constexpr long long kFirstPrizePrice = 800;
    EXPECT_EQ(balanceBeforeGames, kDemoWelcomeBeans - kFirstPrizePrice);
    // The account tab's stop shows what its request loaded, the invitation
    // row's "HOT" badge among it, not the loading animation over an empty
    // head row.
    const auto myAccount = kit::Image::fromFile(tourDirectory / "06-my-account.png");
    EXPECT_TRUE(near(myAccount->pixelAt(490, 713), kit::Color::rgb(239, 86, 104))) << "the HOT badge";
    const auto prizes = kit::Image::fromFile(tourDirectory / "07-prize-list.png");
    EXPECT_TRUE(near(prizes->pixelAt(20, 40), kit::Color::rgb(255, 170, 25))) << "no disclaimer dims the prize tab";
    // The task icons show the demo's own pictures from the service, not the
    // placeholder (orange, 255, 170, 25), in the shot of the open task.
    const auto openTask = kit::Image::fromFile(tourDirectory / "03-task-hall-open-task.png");
    ASSERT_NE(openTask, nullptr);
    int iconsSeen = 0;
    for (const auto& cell : delegate->wel()->task()->tableView()->visibleCells()) {
        const auto task = std::dynamic_pointer_cast<TaskAppCell>(cell);
        if (!task)
            continue;
        const auto icon = task->appIconImg();
        // Left of the placeholder's white letter, inside its rounded corners.
        const kit::Point inside = icon->convertPointToScreen({icon->bounds().width() * 0.12, icon->bounds().height() * 0.5});
        if (inside.y < 64 || inside.y > barTop)
            continue;
        ++iconsSeen;
        const kit::Color seen = openTask->pixelAt(int(inside.x * 2), int(inside.y * 2));
        EXPECT_FALSE(near(seen, kit::Color::rgb(255, 170, 25))) << task->appNameLab()->text() << " shows the placeholder";
        EXPECT_FALSE(near(seen, kit::Color::white())) << task->appNameLab()->text() << " shows nothing";
    }
    EXPECT_GT(iconsSeen, 0);
    EXPECT_NE(out.str().find("24-number-guess-bet.png"), std::string::npos);

    // The later stops are found by name: their numbers follow from every
    // stop before them.
    const auto shotPath = [&tourDirectory](const std::string& name) -> std::filesystem::path {
        for (const auto& entry : std::filesystem::directory_iterator(tourDirectory)) {
            const std::string file = entry.path().filename().string();
            if (file.size() > 3 && file.substr(2) == "-" + name + ".png")
                return entry.path();
        }
        return {};
    };
    const auto shotNamed = [&](const std::string& name) -> std::shared_ptr<const kit::Image> {
        const auto path = shotPath(name);
        return path.empty() ? nullptr : kit::Image::fromFile(path);
    };
    // The picture of a stop that must come right after `previous` (0 for the
    // first of a run), which it then becomes; nullptr when none was written.
    const auto shotAfter = [&](const std::string& name, int& previous) -> std::shared_ptr<const kit::Image> {
        const auto path = shotPath(name);
        if (path.empty()) {
            ADD_FAILURE() << name << " was not written\n" << out.str() << err.str();
            return nullptr;
        }
        const int ordinal = std::stoi(path.filename().string().substr(0, 2));
        if (previous != 0) {
            EXPECT_EQ(ordinal, previous + 1) << name;
        }
        previous = ordinal;
        return kit::Image::fromFile(path);
    };

    const auto pixelsWhere = [](const kit::Image& picture, int top, int bottom, const auto& test) {
        int count = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < picture.pixelWidth(); x += 2)
                count += test(picture.pixelAt(x, y)) ? 1 : 0;
        return count;
    };

    // The board's first pull, right after the games, on the activity
    // centre's show-off page: under the page tabs, the show-off tab chosen,
    // and above the tab bar, the header says "正在加载中" in green inside it
    // while the service's reply is held.
    static constexpr kit::Color kHeaderGreen = kit::Color::rgb(112, 166, 35);
    const auto refreshingPath = shotPath("show-posts-refreshing");
    EXPECT_EQ(refreshingPath.filename().string().substr(0, 2), "25");
    const auto refreshing = kit::Image::fromFile(refreshingPath);
    ASSERT_NE(refreshing, nullptr) << out.str() << err.str();
    EXPECT_TRUE(near(refreshing->pixelAt(20, 40), kOrange));
    EXPECT_TRUE(near(refreshing->pixelAt(320, 205), kOrange)) << "the show-off tab's indicator";
    EXPECT_TRUE(near(refreshing->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
    EXPECT_GT(pixelsWhere(*refreshing, 220, 260, [](kit::Color c) { return near(c, kHeaderGreen); }), 20);

    // The show-off board: the square and the own list after a pull on the
    // activity centre's show-off page, above the tab bar, then a post's
    // detail and its reply box over the keyboard.
    for (const char* name : {"show-posts-square", "show-posts-own", "show-post-detail", "show-post-reply-box"}) {
        SCOPED_TRACE(name);
        const auto picture = shotNamed(name);
        ASSERT_NE(picture, nullptr) << out.str() << err.str();
        EXPECT_EQ(picture->pixelHeight(), 1136);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), kOrange));
    }
    for (const char* name : {"show-posts-square", "show-posts-own"}) {
        SCOPED_TRACE(name);
        const auto picture = shotNamed(name);
        EXPECT_TRUE(near(picture->pixelAt(320, 205), kOrange)) << "the show-off tab's indicator";
        EXPECT_TRUE(near(picture->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
    }
    // The detail is flicked up to its replies: where the post's photo lies
    // before the flick, a reply's row shows.
    EXPECT_TRUE(near(shotNamed("show-post-detail")->pixelAt(600, 900), ShowPostsDetailCommentCell::kBackgroundColor));
    // The card swept with drags shows its level's red name where the scratch
    // layer lay before.
    constexpr kit::Color kLevelRed = kit::Color::rgb(239, 86, 104);
    const auto cardRows = [&](const char* name) {
        return pixelsWhere(*kit::Image::fromFile(tourDirectory / name), 500, 640,
                           [](kit::Color c) { return near(c, kLevelRed); });
    };
    EXPECT_EQ(cardRows("19-scratch-card.png"), 0);
    EXPECT_GT(cardRows("20-scratch-card-scratched.png"), 200);

    // --- The invitation screen ---------------------------------------------
    // Its methods tab under the orange bar, its guide tab with the service's
    // guide page and its pictures, and the QR panel with the user's code.
    const auto methods = shotNamed("invitation-methods");
    const auto guide = shotNamed("invitation-guide");
    const auto code = shotNamed("invitation-qr");
    ASSERT_TRUE(methods && guide && code) << out.str();
    EXPECT_TRUE(near(methods->pixelAt(20, 40), VisitViewController::kBarColor));
    // The guide's pictures are blue and green banners below the tabs.
    const int guideTop = int((64 + MarvikScrollView::kButtonRowHeight) * 2);
    EXPECT_GT(pixelsWhere(*guide, guideTop, guide->pixelHeight(),
                          [](kit::Color c) { return c.blue255() > c.red255() + 80; }),
              500);
    // The panel's code is black modules on white in the middle of the screen.
    EXPECT_GT(pixelsWhere(*code, 400, 800, [](kit::Color c) { return c.red255() < 40 && c.green255() < 40; }), 1000);
    // The account tab's stops come last, their numbers after every stop
    // before them: the tab with its income badge, the profile and the
    // avatar's action sheet.
    for (const char* name : {"account-tab", "profile", "avatar-sheet"}) {
        SCOPED_TRACE(name);
        const auto picture = shotNamed(name);
        ASSERT_NE(picture, nullptr) << out.str();
        EXPECT_EQ(picture->pixelHeight(), 1136);
    }
    const auto account = shotNamed("account-tab");
    EXPECT_TRUE(near(account->pixelAt(20, 40), kOrange));
    EXPECT_TRUE(near(account->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
    const auto income = delegate->wel()->user()->cellAt(NewUserCenterController::kIncomeRow);
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->coinLabel()->text().front(), '+');
    // The account's stops, one after the other at the end of the tour: the
    // income and expense log's three lists, settings and the about page. The
    // tour's user has earned beans (the welcome beans, the operator's
    // credit, the games) and spent some (the prize, the bet), so the list
    // of all entries shows red incomes and green spendings, the income list
    // only red amounts and the spending list only green ones.
    const auto showsColour = [](const kit::Image& picture, kit::Color colour) {
        for (int y = 260; y < 1136; y += 2) {
            for (int x = 400; x < 640; x += 2) {
                if (near(picture.pixelAt(x, y), colour))
                    return true;
            }
        }
        return false;
    };
    constexpr kit::Color kIncomeRed = kit::Color::rgb(239, 86, 104);
    constexpr kit::Color kSpendingGreen = kit::Color::rgb(112, 166, 35);
    struct AccountShot {
        const char* name;
        bool red;
        bool green;
    };
    int previous = 0;
    for (const AccountShot& shot : {AccountShot{"income-all", true, true}, AccountShot{"income-income", true, false},
                                    AccountShot{"income-spending", false, true}, AccountShot{"settings", false, false},
                                    AccountShot{"about", false, false}}) {
        SCOPED_TRACE(shot.name);
        const auto picture = shotAfter(shot.name, previous);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), kOrange));
        EXPECT_EQ(showsColour(*picture, kIncomeRed), shot.red);
        EXPECT_EQ(showsColour(*picture, kSpendingGreen), shot.green);
    }
    // The activity centre: its three pages under the top bar and the tab bar,
    // and an activity's detail.
    for (const char* stop : {"activity-centre-daily", "activity-centre-show-off", "activity-centre-share",
                             "activity-detail"}) {
        SCOPED_TRACE(stop);
        const auto picture = shotNamed(stop);
        ASSERT_NE(picture, nullptr) << out.str();
        EXPECT_EQ(picture->pixelHeight(), 1136);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), kOrange)) << "no panel dims the top bar";
        if (std::string(stop) != "activity-detail") {
            EXPECT_TRUE(near(picture->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
        }
    }
    // The show-off page stands on the board, its join button grey under the
    // page tabs, not on the daily page's launcher row it eased away from; the
    // daily page shows its launcher row, whatever page the stops before left.
    constexpr kit::Color kJoinButtonGrey = kit::Color::rgb(230, 230, 230);
    EXPECT_TRUE(near(shotNamed("activity-centre-show-off")->pixelAt(40, 300), kJoinButtonGrey));
    EXPECT_FALSE(near(shotNamed("activity-centre-daily")->pixelAt(40, 300), kJoinButtonGrey));
    // Share-to-earn: the list on the activity centre's share page, under its
    // orange top bar and above the tab bar, then the share sheet over it, the
    // screen dimmed behind the sheet's light panel.
    const auto shareList = shotNamed("share-to-earn");
    ASSERT_NE(shareList, nullptr) << out.str();
    EXPECT_EQ(shareList->pixelHeight(), 1136);
    EXPECT_TRUE(near(shareList->pixelAt(20, 40), kOrange));
    EXPECT_TRUE(near(shareList->pixelAt(533, 205), kOrange)) << "the share tab's indicator";
    EXPECT_TRUE(near(shareList->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
    const auto shareSheet = shotNamed("share-sheet");
    ASSERT_NE(shareSheet, nullptr) << out.str();
    EXPECT_FALSE(near(shareSheet->pixelAt(20, 40), kOrange)) << "the sheet dims the screen behind it";
    EXPECT_TRUE(near(shareSheet->pixelAt(20, 1136 - 10), kit::Color::rgb(246, 246, 246))) << "the sheet's panel";

    // --- The remaining screens, one after the other at the end of the tour ---
    // The store sheet with its install button; the invitation card as the
    // album keeps it; the upload screen, its sample picture, the screenshot
    // picker, the slot filled with the tour's screenshot of the task hall
    // and the alert leaving asks for; the QQ coins and Alipay forms with the
    // service's prices, each amount in its form's colour, each followed by
    // the confirmation its exchange button asks for; the photo library
    // and camera pickers; the network alert over the dimmed screen; and an
    // offer wall's notice over the dimmed task hall, then the wall itself.
    constexpr kit::Color kDimmedOrange = kit::Color::rgb(153, 102, 15);
    constexpr kit::Color kAlertPanel = kit::Color::rgb(248, 248, 248);
    constexpr kit::Color kStoreBlue = kit::Color::rgb(0, 122, 255);
    constexpr kit::Color kSky = kit::Color::rgb(120, 180, 235);
    struct RemainingShot {
        const char* name;
        kit::Point at;
        kit::Color colour;
    };
    previous = 0;
    for (const RemainingShot& shot : {
             RemainingShot{"store-sheet", {320, 330}, kStoreBlue},
             RemainingShot{"invitation-card", {40, 300}, kit::Color::white()},
             RemainingShot{"upload-screen", {20, 40}, UploadViewController::kOrange},
             RemainingShot{"screenshot-samples", {320, 60}, kit::Color::rgb(224, 49, 49)},
             RemainingShot{"screenshot-picker", {20, 40}, PhotoViewController::kBarColor},
             RemainingShot{"upload-screen-picked", {320, 470}, kOrange},
             RemainingShot{"upload-leave-alert", {20, 40}, kDimmedOrange},
             RemainingShot{"qq-coins-form", {40, 190}, ExchangeQViewController::kCoinColor},
             RemainingShot{"qq-coins-confirmation", {100, 640}, kAlertPanel},
             RemainingShot{"alipay-form", {40, 190}, ExchangePViewController::kAlipayColor},
             RemainingShot{"alipay-confirmation", {100, 640}, kAlertPanel},
             RemainingShot{"photo-library-picker", {80, 370}, kSky},
             RemainingShot{"camera-picker", {320, 400}, kSky},
             RemainingShot{"network-alert", {320, 520}, kAlertPanel},
             RemainingShot{"offer-wall-notice", {20, 40}, kit::Color::rgb(179, 119, 18)},
             RemainingShot{"offer-wall", {20, 40}, kit::Color::rgb(60, 60, 60)},
         }) {
        SCOPED_TRACE(shot.name);
        const auto picture = shotAfter(shot.name, previous);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(near(picture->pixelAt(int(shot.at.x), int(shot.at.y)), shot.colour));
    }
    EXPECT_EQ(shotPath("store-sheet").filename().string().substr(0, 2), "47");
    // The card is the saved picture itself, not the screen, with the user's
    // code in its middle; the network alert dims the tab behind it.
    const auto card = shotNamed("invitation-card");
    EXPECT_LT(card->pixelWidth(), 640);
    EXPECT_GT(pixelsWhere(*card, card->pixelHeight() / 3, card->pixelHeight() * 2 / 3,
                          [](kit::Color c) { return c.red255() < 40 && c.green255() < 40; }),
              1000);
    EXPECT_TRUE(near(shotNamed("network-alert")->pixelAt(20, 40), kDimmedOrange));

    // --- The closing stops, one after the other after the offer wall ---------
    // The update prompt over the dimmed task hall; the prize tab's disclaimer
    // panel; the dearest prize's low-balance alert over its detail; the
    // message centre's delete sheet; the daily sign-in card's alert over its
    // detail; the Tenpay form, its first amount chosen in the form's colour
    // under the undimmed top bar; and the activity centre's disclaimer panel
    // as on a fresh installation.
    constexpr kit::Color kPanelDimmedOrange = kit::Color::rgb(179, 119, 18);
    struct ClosingShot {
        const char* name;
        kit::Color bar;
        kit::Point at;
        kit::Color colour;
    };
    previous = 0;
    for (const ClosingShot& shot : {
             ClosingShot{"update-prompt", kDimmedOrange, {80, 450}, kAlertPanel},
             ClosingShot{"prize-disclaimer", kPanelDimmedOrange, {80, 400}, kit::Color::white()},
             ClosingShot{"low-balance-alert", kDimmedOrange, {80, 450}, kAlertPanel},
             ClosingShot{"message-delete-sheet", kDimmedOrange, {60, 1080}, kit::Color::white()},
             ClosingShot{"daily-sign-in-alert", kDimmedOrange, {80, 480}, kAlertPanel},
             ClosingShot{"tenpay-form", kOrange, {40, 190}, ExchangePViewController::kTenpayColor},
             ClosingShot{"activity-disclaimer", kPanelDimmedOrange, {80, 400}, kit::Color::white()},
         }) {
        SCOPED_TRACE(shot.name);
        const auto picture = shotAfter(shot.name, previous);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), shot.bar));
        EXPECT_TRUE(near(picture->pixelAt(int(shot.at.x), int(shot.at.y)), shot.colour));
    }
    EXPECT_EQ(shotPath("update-prompt").filename().string().substr(0, 2), "63");
    // --- The further states, one after the other after the focused field ----
    // The composer's photo sheet and leave alert; the phone-credit and Tenpay
    // confirmations; the address form filled in; a prize's detail opened by
    // a push; the records, the order delivered by the operator, its copy
    // button in orange; the post without replies; the settings' badge
    // "有更新" and the update alert; and the number guess after the operator
    // closed its period; the show-off board's header pulled, the finger held.
    constexpr kit::Color kBadgeRed = kit::Color::rgb(239, 86, 104);
    constexpr kit::Color kButtonGreen = kit::Color::rgb(112, 166, 35);
    struct FurtherShot {
        const char* name;
        kit::Color bar;
        kit::Point at;
        kit::Color colour;
    };
    previous = 0;
    for (const FurtherShot& shot : {
             FurtherShot{"composer-photo-sheet", kDimmedOrange, {60, 1100}, kit::Color::white()},
             FurtherShot{"composer-leave-alert", kDimmedOrange, {80, 480}, kAlertPanel},
             FurtherShot{"phone-credit-confirmation", kDimmedOrange, {100, 640}, kAlertPanel},
             FurtherShot{"tenpay-confirmation", kDimmedOrange, {100, 640}, kAlertPanel},
             FurtherShot{"address-form-filled", kOrange, {320, 540}, kButtonGreen},
             FurtherShot{"prize-detail-push", kOrange, {320, 700}, kButtonGreen},
             FurtherShot{"exchange-records-delivered", kOrange, {500, 275}, kOrange},
             FurtherShot{"show-post-no-replies", kOrange, {320, 900}, kit::Color::white()},
             FurtherShot{"settings-update-badge", kOrange, {472, 172}, kBadgeRed},
             FurtherShot{"settings-update-alert", kDimmedOrange, {80, 450}, kAlertPanel},
             FurtherShot{"number-guess-closed", GuessViewController::kOrange, {320, 750}, kButtonGreen},
             FurtherShot{"show-posts-pulling", kOrange, {320, 280}, kit::Color::white()},
         }) {
        SCOPED_TRACE(shot.name);
        const auto picture = shotAfter(shot.name, previous);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), shot.bar));
        EXPECT_TRUE(near(picture->pixelAt(int(shot.at.x), int(shot.at.y)), shot.colour));
    }
    EXPECT_EQ(shotPath("composer-photo-sheet").filename().string().substr(0, 2), "71");
    // --- A new user's screens ------------------------------------------------
    // The tour's phone logs in as a new device: its exchange records, its
    // message centre once it deleted the messages every user is sent, and
    // its income log's spending list each show their placeholder, a picture
    // over a grey text.
    constexpr kit::Color kPlaceholderGrey = kit::Color::rgb(137, 142, 145);
    struct EmptyShot {
        const char* name;
        int top;
        int bottom;
        kit::Color text;
    };
    previous = 0;
    for (const EmptyShot& shot : {
             EmptyShot{"exchange-records-empty", 620, 700, kPlaceholderGrey},
             EmptyShot{"message-centre-empty", 720, 800, kPlaceholderGrey},
             EmptyShot{"income-spending-empty", 700, 790, kPlaceholderGrey},
         }) {
        SCOPED_TRACE(shot.name);
        const auto picture = shotAfter(shot.name, previous);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(near(picture->pixelAt(20, 40), kOrange));
        EXPECT_GT(pixelsWhere(*picture, shot.top, shot.bottom, [&shot](kit::Color c) { return near(c, shot.text); }), 20);
    }
    EXPECT_EQ(shotPath("exchange-records-empty").filename().string().substr(0, 2), "83");
    // No stop shows a toast: the one a step before it brought up has passed.
    const int toastRow = int((568 - StatusBar::kBarBottomOffset + StatusBar::kBarHeight / 2) * 2);
    for (const auto& entry : std::filesystem::directory_iterator(tourDirectory)) {
        const auto picture = kit::Image::fromFile(entry.path());
        if (!picture || picture->pixelHeight() != 1136)
            continue;
        int toastPixels = 0;
        for (int x = 0; x < picture->pixelWidth(); ++x)
            toastPixels += near(picture->pixelAt(x, toastRow), StatusBar::kBarColor) ? 1 : 0;
        EXPECT_LT(toastPixels, 50) << entry.path().filename() << " shows a toast";
    }
    // The focused nickname field, its name typed, above the keyboard's area.
    const auto focused = shotNamed("focused-field");
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(near(focused->pixelAt(20, 1100), kit::Color::rgb(209, 213, 219)));
    // The tour's update offer was declined and put away: the application
    // keeps no offer and no declined version, as the demo's login left it.
    const auto& settings = MyUserDefault::standardUserDefaults();
    EXPECT_TRUE(settings.getUpdate().isNothing());
    EXPECT_TRUE(settings.getAppVersion().isNothing());
}

// The program's own tour has no operator: the order it placed is still
// waiting and the guess's period open when it photographs them, and the
// stops say so. With an operator (this file's full tour) they show the
// order delivered and the period closed, and the full tour's pictures show
// it. Either way each stop waits for the state its name says.
TEST_F(AppTourTest, TheRecordsAndGuessStopsAreNamedByWhatTheyShow)
{
    struct Case {
        const char* name;
        AppTour::Operator acts;
        const char* records;
        const char* guess;
    };
    const Case cases[] = {
        {"the program's own tour", AppTour::Operator{}, "exchange-records-waiting", "number-guess-open"},
        {"a tour with an operator",
         AppTour::Operator{.prepareGames = {},
                           .furtherStates = {.deliverOrders = [] {}, .closeGuessPeriod = [] {}},
                           .boardPull = {}},
         "exchange-records-delivered",
         "number-guess-closed"},
    };
    for (const Case& tour : cases) {
        SCOPED_TRACE(tour.name);
        const auto names = AppTour::make(std::make_shared<AppDelegate>(), tour.acts).stopNames();
        ASSERT_GE(names.size(), 81u);
        EXPECT_EQ(names[77 - 1], tour.records);
        EXPECT_EQ(names[81 - 1], tour.guess);
        const auto count = [&names](const std::string& name) { return std::count(names.begin(), names.end(), name); };
        EXPECT_EQ(count("exchange-records-delivered") + count("exchange-records-waiting"), 1);
        EXPECT_EQ(count("number-guess-closed") + count("number-guess-open"), 1);
    }
}

TEST_F(AppTourTest, ReportLaunchShowsTheTabBarThenTheTaskHallsListFromTheLocalService)
{
    LocalService service(directory / "service.db");
    ASSERT_TRUE(service.isRunning());
    videoDriver.set("dummy");
    std::ostringstream out;
    std::ostringstream err;
    auto delegate = std::make_shared<AppDelegate>();
    const int status = ShellMain::run(
        {"--service", service.serviceURL(), "--data-dir", (directory / "client").string(), "--report-launch"},
        {.makeDelegate = [delegate] { return delegate; },
         .makeMilestones = [delegate] { return AppMilestones::make(delegate); }},
        out, err);

    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(out.str(), "launch tab-bar\nlaunch task-list\n");
    EXPECT_FALSE(delegate->wel()->task()->appAry().empty());
}

}
