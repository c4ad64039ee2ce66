// The program ended as a desktop ends it, a real process sent SIGTERM, a
// moment after the paid reply of an order reached it, and started again
// over the same data: the user is told of the order, by name, soon after the
// start, and it was placed once. The paid reply is held back at a proxy in
// front of the service and handed on at a moment the journey chooses, so
// that every run meets the moment it is meant to rather than racing it: in
// half of the ten runs the program ends 0 to 100 ms after the reply reached
// it (it may not have read it yet), in the other half 0 to 100 ms after it
// showed the paid toast (which the end cuts off, so the user never saw it
// whole).

#include "Journeys/DrivenProgram.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ReplyHoldingProxy.h"
#include "Journeys/ServiceDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr const char* kPrizeTab = "奖品兑换";
constexpr const char* kDisclaimerButton = "好的，我知道了";
constexpr const char* kPhoneCreditButton = "话费兑换";
constexpr const char* kAmount = "10元话费";
constexpr int kPhoneCreditOrder = 2;
constexpr std::int64_t kAmountYuan = 10;
constexpr const char* kPhoneNumber = "13800000000";
constexpr const char* kPayOrder = "PayOrder";
constexpr int kRuns = 10;
// The longest gap between the paid reply reaching the program and its end.
constexpr auto kLongestGap = std::chrono::milliseconds(100);
// How soon after the next start (its first frame) the order is told.
constexpr auto kToldWithin = std::chrono::seconds(15);
constexpr const char* kPaidToast = "toast 恭喜您兑换成功";
// A bound against a hang while the service answers the held order, and
// while the program shows the outcome of the reply handed on, which take
// them milliseconds.
constexpr double kServiceAnswersWithinSeconds = 60;

// What the end of a run follows.
enum class EndAfter { TheReplyReachedIt, ItShowedThePaidToast };

using ClosedProgramJourneyTest = JourneyTest;

// The alerts and toasts the program showed, one a line.
std::string whatShowed(const DrivenProgram& program)
{
    std::string shown;
    for (const auto& line : program.lines()) {
        if (line.text.rfind("alert ", 0) == 0 || line.text.rfind("toast ", 0) == 0)
            shown += "\n  " + line.text;
    }
    return shown.empty() ? "nothing" : shown;
}

// From the prize tab's root, up to "确定" of a phone-credit order.
::testing::AssertionResult confirmPhoneCredit(DrivenProgram& program, ReplyHoldingProxy& proxy)
{
    for (const auto& [command, answer] : std::initializer_list<std::pair<std::string, std::string>>{
             {std::string("tap ") + kPhoneCreditButton, std::string("tapped ") + kPhoneCreditButton},
             {std::string("tap ") + kAmount, std::string("tapped ") + kAmount},
             {std::string("enter ") + kPhoneNumber, std::string("entered ") + kPhoneNumber},
             {"tap 立即兑换", "tapped 立即兑换"}}) {
        if (auto done = program.command(command, answer); !done)
            return done;
    }
    proxy.arm(kPayOrder);
    return program.command("answer 确定", "answered 确定");
}

// The prize tab, past its disclaimer when it shows.
::testing::AssertionResult openPrizeTab(DrivenProgram& program)
{
    if (auto tapped = program.command(std::string("tap ") + kPrizeTab, std::string("tapped ") + kPrizeTab); !tapped)
        return tapped;
    if (!program.commandAnsweredBy(std::string("tap-if-shown ") + kDisclaimerButton,
                                   {std::string("tapped ") + kDisclaimerButton,
                                    std::string("absent ") + kDisclaimerButton}))
        return ::testing::AssertionFailure() << "the hand did not look for the disclaimer";
    return ::testing::AssertionSuccess();
}

TEST_F(ClosedProgramJourneyTest, AProgramEndedJustAfterAPaidReplyNamesTheOrderSoonAfterItsNextStart)
{
    const ServiceDatabase database(service.database());
    ReplyHoldingProxy proxy(service.port());
    ASSERT_TRUE(proxy.isListening());
    const auto data = directory / "driven";
    auto program = std::make_unique<DrivenProgram>(proxy.serviceURL(), data);
    ASSERT_TRUE(program->isRunning());
    ASSERT_TRUE(program->command("watch", "watching"));
    ASSERT_TRUE(program->awaitLine("launch task-list")) << "the program did not log in";
    const auto userLine = program->commandAnsweredBy("user", {"user "});
    ASSERT_TRUE(userLine);
    ASSERT_EQ(userLine->rfind("user ", 0), 0u) << *userLine;
    const std::string user = userLine->substr(5);
    const auto price = database.amountPrice(kPhoneCreditOrder, kAmountYuan);
    ASSERT_TRUE(price);
    ASSERT_TRUE(service.admin({"credit-beans", user, std::to_string(kRuns * *price)}));
    ASSERT_TRUE(openPrizeTab(*program));
    const std::string named = "您之前兑换的“" + std::string(kAmount) + "”已兑换成功，扣除" + std::to_string(*price) + "金豆。";

    for (int run = 0; run < kRuns; ++run) {
        const EndAfter endAfter = run % 2 == 0 ? EndAfter::TheReplyReachedIt : EndAfter::ItShowedThePaidToast;
        const auto gap = kLongestGap * (run / 2) / (kRuns / 2 - 1);
        SCOPED_TRACE("the program ended " + std::to_string(gap.count()) + " ms after " +
                     (endAfter == EndAfter::TheReplyReachedIt ? "the paid reply reached it" : "it showed the paid toast"));
        const std::size_t placed = database.orders(std::stoll(user)).size();
        const std::int64_t before = database.balance(std::stoll(user));

        ASSERT_TRUE(confirmPhoneCredit(*program, proxy));
        const std::size_t linesBefore = program->lines().size();
        ASSERT_TRUE(proxy.awaitHeldReply(kServiceAnswersWithinSeconds)) << "the service did not answer the order";
        const auto handedOn = proxy.release();
        ASSERT_TRUE(handedOn);
        auto endFrom = *handedOn;
        if (endAfter == EndAfter::ItShowedThePaidToast) {
            const auto toast = program->awaitTold([](const std::string& line) { return line == kPaidToast; },
                                                  DrivenProgram::SteadyClock::now() +
                                                      std::chrono::seconds(int(kServiceAnswersWithinSeconds)),
                                                  linesBefore);
            ASSERT_TRUE(toast) << "the program did not show the paid toast; what showed: " << whatShowed(*program);
            endFrom = toast->readAt;
        }
        std::this_thread::sleep_until(endFrom + gap);
        EXPECT_EQ(program->end(), 0) << "the program did not end as a closed window does";

        program = std::make_unique<DrivenProgram>(proxy.serviceURL(), data);
        ASSERT_TRUE(program->command("watch", "watching"));
        const auto firstFrame = program->awaitLine("launch tab-bar");
        ASSERT_TRUE(firstFrame) << "the program started again shows no window";
        const auto told = program->awaitTold(
            [&](const std::string& line) { return line.find(named) != std::string::npos; },
            firstFrame->readAt + kToldWithin);
        ASSERT_TRUE(told) << "the order was not named within " << kToldWithin.count()
                          << " s of the start; what showed: " << whatShowed(*program);
        EXPECT_EQ(told->text.rfind("alert 恭喜您兑换成功|", 0), 0u) << told->text;
        EXPECT_EQ(database.orders(std::stoll(user)).size(), placed + 1) << "not one order";
        EXPECT_EQ(database.balance(std::stoll(user)), before - *price);

        ASSERT_TRUE(program->command(std::string("answer ") + kDisclaimerButton,
                                     std::string("answered ") + kDisclaimerButton));
        ASSERT_TRUE(openPrizeTab(*program));
    }
    EXPECT_EQ(database.ledgerSum(std::stoll(user)), database.balance(std::stoll(user)));
}

}
