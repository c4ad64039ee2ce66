// The activity centre's games and rewards played in the window against the
// real web service, each once, the balance at the service following what
// the service pays: a scratch card swept with mouse drags, a shake with the
// shake key, a number-guess bet paid out when the operator closes the
// period, and a share of a share-to-earn entry, paid once however often the
// entry is shared. The invitation screen's QR code reads, with a phone's
// scanner (zbar), as the user's own invitation link.

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "ActivityCentre/ShareCell.h"
#include "ActivityCentre/ShareSheetBuilder.h"
#include "ActivityCentre/ShareTableView.h"
#include "ActivityCentre/VisitViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Presentation/HeadToolBar.h"
#include "PrizeExchange/RewardViewController.h"
#include "Rendering/Renderer.h"
#include "ScreenWindow.h"
#include "Services/SocialSharing.h"
#include "UI/Screen.h"
#include "support/Application/ShownViews.h"
#include "support/QRReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGuessedDigit = 3;
// The scratch layer is swept in rows this far apart, from edge to edge.
constexpr double kScratchRowPoints = 8;
constexpr double kScratchEdgePoints = 2;
// The invitation site of the demo data ("invitations"/"site_url").
constexpr const char* kDemoInvitationSite = "http://zomarvik.example/download?code=";
constexpr const char* kInvitationsLauncherTitle = "邀请奖励";
constexpr const char* kShakeWinPrefix = "恭喜摇中 ";

// A screen of the launcher, opened by its title.
template <class Screen>
std::shared_ptr<Screen> openFromLauncher(WindowRun& run, const std::string& title,
                                         const std::function<bool(const Screen&)>& ready)
{
    if (!run.clickShowing(title))
        return nullptr;
    return JourneySteps::waitForScreen<Screen>(run, ready);
}

// Whether the service's balance of the user comes to `beans`.
bool balanceComesTo(WindowRun& run, const LocalService& service, const std::string& user, std::int64_t beans)
{
    std::optional<std::int64_t> shown;
    const bool reached = run.pumpUntil([&] { return (shown = service.beansOf(user)) == beans; });
    EXPECT_TRUE(reached) << "the balance is " << shown.value_or(-1) << ", not " << beans;
    return reached;
}

// The prize tab, whose top bar shows the balance the service gives; true
// once it shows `beans`.
bool prizeTabShowsBalance(WindowRun& run, std::int64_t beans)
{
    JourneySteps::chooseTab(run, RVViewController::Tab::Prize);
    JourneySteps::closeDisclaimer(run);
    const auto& prizes = run.delegate()->wel()->reward();
    return run.pumpUntil([&] {
        const auto& bar = prizes->headBar();
        return bar && bar->rightLab()->text() == std::to_string(beans) && !JourneySteps::loadingShows();
    });
}

void sweepScratchLayer(WindowRun& run, const ScratchViewController& screen)
{
    const auto& card = screen.scratchImageView();
    ASSERT_NE(card, nullptr);
    const kit::Rect frame = card->convertRectTo(card->bounds(), nullptr);
    for (double y = frame.minY() + kScratchRowPoints / 2; y < frame.maxY(); y += kScratchRowPoints)
        run.drag({frame.minX() + kScratchEdgePoints, y}, {frame.maxX() - kScratchEdgePoints, y});
}

std::int64_t leadingNumber(const std::string& text)
{
    long long number = 0;
    return std::sscanf(text.c_str(), "%lld", &number) == 1 ? number : 0;
}

// The beans the shake's result line reports; 0 for a draw that won nothing.
std::int64_t shakeWin(const std::string& result)
{
    const std::string prefix = kShakeWinPrefix;
    return result.rfind(prefix, 0) == 0 ? leadingNumber(result.substr(prefix.size())) : 0;
}

struct GuessDraw {
    int digit = -1;
    std::int64_t share = 0;
};

// What close-guess-period printed: "guess period P drew D, W winners paid S
// beans each".
std::optional<GuessDraw> readDraw(const std::vector<std::string>& printed)
{
    for (const auto& line : printed) {
        long long period = 0;
        long long winners = 0;
        long long share = 0;
        int digit = -1;
        if (std::sscanf(line.c_str(), "guess period %lld drew %d, %lld winners paid %lld", &period, &digit, &winners,
                        &share) == 4)
            return GuessDraw{digit, share};
    }
    return std::nullopt;
}

std::shared_ptr<ShareCell> firstShareEntry(WindowRun& run)
{
    const auto& list = run.delegate()->wel()->active()->shareTableView();
    std::shared_ptr<ShareCell> entry;
    const bool shown = run.pumpUntil([&] {
        const bool loaded = list && !list->isRequesting() && list->list().rowCount() > 0;
        entry = loaded && !JourneySteps::loadingShows() ? list->visibleCell(0) : nullptr;
        return entry != nullptr;
    });
    return shown ? entry : nullptr;
}

// The entry's share button, then the sheet's first platform: what the
// sheet said of that platform (the beans it pays, or that it was shared),
// once the share's toast shows; nothing when the share did not happen.
std::optional<std::string> shareToFirstPlatform(WindowRun& run, const std::shared_ptr<ShareCell>& entry)
{
    auto& sharing = kit::SocialSharing::shared();
    run.click(entry->shareBtn());
    if (!run.pumpUntil([&] { return sharing.shareSheetView() && !sharing.shareSheetView()->itemButtons().empty(); }))
        return std::nullopt;
    const std::string promised = sharing.shareSheetItems().front().title;
    run.click(sharing.shareSheetView()->itemButtons().front());
    if (!run.pumpUntil([] { return ShownViews::toast(ActivityCenterViewController::kSharedToast); }))
        return std::nullopt;
    return promised;
}

using PlayJourneyTest = JourneyTest;

TEST_F(PlayJourneyTest, EachGameIsPlayedOnceAndPaidAsTheServiceSays)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const std::string user = userId();
    // A new user has no scratch card: the operator gives one, and a shake.
    ASSERT_TRUE(service.admin({"set-chances", user, "scratch", "1"}));
    ASSERT_TRUE(service.admin({"set-chances", user, "shake", "1"}));
    // The user sees the balance first: the number guess takes bets only
    // above a balance, which it reads from what the application last saw.
    const auto welcome = service.beansOf(user);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(prizeTabShowsBalance(run, *welcome)) << "the prize tab does not show the balance";
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);

    // The scratch card.
    auto beans = service.beansOf(user);
    ASSERT_TRUE(beans);
    const auto scratch = openFromLauncher<ScratchViewController>(
        run, ScratchViewController::kTitle, [](const ScratchViewController& screen) {
            return screen.scratch() && screen.scratch()->scratch_winNum() >= 1 && !JourneySteps::loadingShows();
        });
    ASSERT_NE(scratch, nullptr) << "the scratch card did not come with a card to scratch";
    const int level = scratch->scratch()->scratch_winNum();
    ASSERT_LE(std::size_t(level), scratch->scratch()->scratch_prizes().size());
    const std::int64_t prize = leadingNumber(scratch->scratch()->scratch_prizes()[std::size_t(level) - 1]);
    sweepScratchLayer(run, *scratch);
    ASSERT_TRUE(run.pumpUntil([&] { return scratch->scratchBtn()->isEnabled() && !JourneySteps::loadingShows(); }))
        << "the swept card was not claimed";
    EXPECT_EQ(scratch->scratch()->scratch_scratchNum(), 0);
    EXPECT_TRUE(balanceComesTo(run, service, user, *beans + prize)) << "the scratch card's level " << level;
    JourneySteps::leave(run, scratch->headView());

    // The shake draw.
    beans = service.beansOf(user);
    const auto shake = openFromLauncher<ShakeViewController>(
        run, ShakeViewController::kTitle, [](const ShakeViewController& screen) {
            return screen.isArmed() && screen.headView()->rightLab()->text() != ShakeViewController::kDrawsTitle;
        });
    ASSERT_NE(shake, nullptr) << "the shake draw was not armed";
    run.pressKey(SDLK_F2);
    ASSERT_TRUE(run.pumpUntil([&] { return !shake->jinDouLab()->text().empty(); })) << "the shake revealed nothing";
    EXPECT_TRUE(balanceComesTo(run, service, user, *beans + shakeWin(shake->jinDouLab()->text())))
        << shake->jinDouLab()->text();
    JourneySteps::leave(run, shake->headView());

    // The number guess: a bet, then the operator closes the period.
    beans = service.beansOf(user);
    const auto isLoaded = [](const GuessViewController& screen) {
        return screen.guess() && !JourneySteps::loadingShows();
    };
    auto guess = openFromLauncher<GuessViewController>(run, GuessViewController::kTitle, isLoaded);
    ASSERT_NE(guess, nullptr) << "the number guess did not load";
    const std::int64_t stake = guess->guess()->guess_goldNum();
    run.click(guess->btnAry().at(kGuessedDigit));
    run.click(guess->betsBtn());
    ASSERT_TRUE(run.pumpUntil([&] { return !guess->isBetting() && guess->guess()->guess_betsNum() == kGuessedDigit; }))
        << "the bet was not taken";
    ASSERT_TRUE(balanceComesTo(run, service, user, *beans - stake));
    JourneySteps::leave(run, guess->headView());

    const auto closed = service.admin({"close-guess-period"});
    ASSERT_TRUE(closed);
    const auto draw = readDraw(*closed);
    ASSERT_TRUE(draw) << "the period was not drawn";
    const std::int64_t win = draw->digit == kGuessedDigit ? draw->share : 0;
    EXPECT_TRUE(balanceComesTo(run, service, user, *beans - stake + win));
    guess = openFromLauncher<GuessViewController>(run, GuessViewController::kTitle, isLoaded);
    ASSERT_NE(guess, nullptr);
    EXPECT_EQ(guess->guess()->lastResult(), draw->digit) << "the screen does not show the draw";
    EXPECT_EQ(guess->guess()->lastBets(), kGuessedDigit);
    EXPECT_EQ(guess->guess()->lastPeriodWon(), win > 0);
    JourneySteps::leave(run, guess->headView());
    EXPECT_TRUE(prizeTabShowsBalance(run, *beans - stake + win)) << "the prize tab does not show the new balance";
}

// Whether the window's badges lie only where the screen shows nothing: its
// picture has one colour under each of them.
::testing::AssertionResult badgesHideNothing(const WindowRun& run)
{
    const auto picture = kit::Renderer(kit::Screen::main()).renderImage();
    const double scale = kit::Screen::main().scale();
    const auto& areas = run.window().badgeAreas();
    if (areas.empty())
        return ::testing::AssertionFailure() << "no badge shows";
    for (const kit::Rect& area : areas) {
        const int left = int(std::floor(area.minX() * scale));
        const int top = int(std::floor(area.minY() * scale));
        const kit::Color plain = picture->pixelAt(left, top);
        for (int y = top; y < int(std::ceil(area.maxY() * scale)); ++y) {
            for (int x = left; x < int(std::ceil(area.maxX() * scale)); ++x) {
                if (picture->pixelAt(x, y) != plain)
                    return ::testing::AssertionFailure()
                           << "the badge at (" << area.minX() << ", " << area.minY() << ") hides what the screen "
                           << "shows at (" << x / scale << ", " << y / scale << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PlayJourneyTest, TheShakeKeysHintHidesNothingOfTheShakeScreen)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    ASSERT_TRUE(service.admin({"set-chances", userId(), "shake", "1"}));
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);
    const auto shake = openFromLauncher<ShakeViewController>(
        run, ShakeViewController::kTitle, [](const ShakeViewController& screen) {
            return screen.isArmed() && screen.headView()->rightLab()->text() != ShakeViewController::kDrawsTitle &&
                   !JourneySteps::loadingShows();
        });
    ASSERT_NE(shake, nullptr) << "the shake draw was not armed";
    run.settle();
    EXPECT_TRUE(badgesHideNothing(run)) << "armed";

    // The draw's result uncovered, and the screen armed for one more shake.
    run.pressKey(SDLK_F2);
    ASSERT_TRUE(run.pumpUntil([&] { return !shake->jinDouLab()->text().empty() && shake->isArmed(); }))
        << "the shake revealed nothing";
    run.settle();
    EXPECT_TRUE(badgesHideNothing(run)) << "revealed";
}

TEST_F(PlayJourneyTest, AShareIsPaidOnceAndTheInvitationQRReadsAsTheUsersLink)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const std::string user = userId();
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);

    ASSERT_TRUE(run.clickShowing(ActivityCenterViewController::kShareTab));
    JourneySteps::closeDisclaimer(run);
    const auto entry = firstShareEntry(run);
    ASSERT_NE(entry, nullptr) << "share-to-earn shows no entry";
    const auto before = service.beansOf(user);
    ASSERT_TRUE(before);
    const auto first = shareToFirstPlatform(run, entry);
    ASSERT_TRUE(first) << "the first share was not reported";
    std::int64_t paid = 0;
    ASSERT_TRUE(run.pumpUntil([&] { return (paid = service.beansOf(user).value_or(0) - *before) > 0; }))
        << "the first share paid nothing";
    EXPECT_EQ(*first, "+" + std::to_string(paid)) << "the sheet promised other beans";

    // The toast of the first share goes before the second shows; the toast
    // shows once the service answered the reward.
    ASSERT_TRUE(run.pumpUntil([] { return !ShownViews::toast(ActivityCenterViewController::kSharedToast); }));
    const auto second = shareToFirstPlatform(run, entry);
    ASSERT_TRUE(second) << "the second share was not reported";
    EXPECT_EQ(*second, ShareSheetBuilder::kSharedTitle);
    EXPECT_EQ(service.beansOf(user), *before + paid) << "the second share of the entry paid again";

    // The invitation screen's QR code.
    const auto inviteCode = service.userFigure(user, "inviteCode");
    ASSERT_TRUE(inviteCode && !inviteCode->empty());
    ASSERT_TRUE(run.clickShowing(ActivityCenterViewController::kDailyTab));
    const auto visit = openFromLauncher<VisitViewController>(
        run, kInvitationsLauncherTitle, [](const VisitViewController& screen) {
            return screen.vm() && screen.vm()->copyBtn() && !JourneySteps::loadingShows();
        });
    ASSERT_NE(visit, nullptr) << "the invitation screen did not load";
    ASSERT_TRUE(run.clickShowing(VisitViewController::kCodeTitle));
    ASSERT_TRUE(run.pumpUntil([&] { return ShownViews::label(VisitViewController::kCodePanelTitle) != nullptr; }));
    ASSERT_NE(visit->oriCodeImg(), nullptr);
    EXPECT_EQ(readQRCodes(*visit->oriCodeImg()), std::vector<std::string>{kDemoInvitationSite + *inviteCode});
}

}
