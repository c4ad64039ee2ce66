/*
 * Checks how BeanBalance asks MyCenterUI.GetUserInfo for the bean balance after word that beans
 * moved. The fixture signs in first. beansMoved posts a change with no balance, stored reads the
 * balance kept in MyUserDefault, and questions counts the GetUserInfo requests seen by the fake
 * service. Held replies keep a question out while more words arrive.
 */
#include "Wire/BeanBalance.h"

#include "Base/MyUserDefault.h"
#include "Wire/MoneyMoved.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* kModule = "MyCenterUI";
constexpr const char* kMethod = "GetUserInfo";

class BeanBalanceTest : public ScreenTest {
protected:
    BeanBalanceTest() { signIn(); }

    static void beansMoved() { MoneyMoved::post({.balance = std::nullopt, .beansMoved = true}); }
    static long long stored() { return MyUserDefault::standardUserDefaults().getUserBeanNum().longLongValue(); }
    std::size_t questions() const { return service.requestsFor(kModule, kMethod).size(); }
};

TEST_F(BeanBalanceTest, MovedBeansAreAskedForOnceAndOnceMoreForAMoveWhileTheQuestionIsOut)
{
    // Held so the first question stays out while a screen's refresh and a told balance arrive.
    const auto first = service.replyHeld(kModule, kMethod, AwardReplies::userInfo(700));
    beansMoved();
    ASSERT_TRUE(waitForRequests(kModule, kMethod));

    // A screen's wish joins the question out; so does a balance told.
    std::vector<BeanBalance::Ending> ended;
    BeanBalance::shared().refresh([&ended](BeanBalance::Ending ending) { ended.push_back(ending); });
    MoneyMoved::post({.balance = 640, .requestNumber = 0});
    env.runUntilIdle();
    EXPECT_EQ(questions(), 1u);

    // Beans that move while it is out may not be in its answer.
    beansMoved();
    beansMoved();
    // The second question's reply; the stored balance ends at 650 from it, not 700 from the first.
    service.reply(kModule, kMethod, AwardReplies::userInfo(650));
    first->release();
    ASSERT_TRUE(env.runUntil([&] { return !ended.empty(); }));
    // The refresh callback fires once, Answered, on the first reply.
    EXPECT_EQ(ended, std::vector{BeanBalance::Ending::Answered});
    ASSERT_TRUE(waitForRequests(kModule, kMethod, 2));
    ASSERT_TRUE(env.runUntil([] { return !BeanBalance::shared().isAsking(); }));
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(stored(), 650);
    EXPECT_EQ(questions(), 2u);
}

TEST_F(BeanBalanceTest, AQuestionThatTimesOutIsAskedTwiceMoreThenGivenUpUntilTheNextWord)
{
    // Four held replies that are never released in time, so every question can only time out.
    for (int sent = 0; sent < 4; ++sent)
        service.replyHeld(kModule, kMethod, AwardReplies::userInfo(1));
    std::vector<BeanBalance::Ending> ended;
    BeanBalance::shared().refresh([&ended](BeanBalance::Ending ending) { ended.push_back(ending); });
    // Each pass waits for the next request and moves the clock by 10 to time it out: the first ask
    // plus two retries make three.
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        ASSERT_TRUE(waitForRequests(kModule, kMethod, sent));
        env.fastForwardBy(10);
    }
    EXPECT_EQ(ended, std::vector{BeanBalance::Ending::GaveUp});
    EXPECT_FALSE(BeanBalance::shared().isAsking());

    // A later move starts asking again, giving the fourth request.
    beansMoved();
    EXPECT_TRUE(waitForRequests(kModule, kMethod, 4));
    service.releaseAll();
    ASSERT_TRUE(waitForRepliesToArrive());
}

}
