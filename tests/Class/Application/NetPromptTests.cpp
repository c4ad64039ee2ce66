/*
 * Tests that NetPrompt keeps one shared network alert: showNetAlert makes it, with one refresh
 * button, and returns that same alert until resetNetAlertNil drops it, after which a new one is
 * made.
 */
#include "Application/NetPrompt.h"

#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using NetPromptTest = ScreenTest;

TEST_F(NetPromptTest, OneSharedAlertUntilItsHandlerDropsIt)
{
    EXPECT_FALSE(NetPrompt::isInit());
    auto first = NetPrompt::showNetAlert();
    ASSERT_TRUE(first);
    EXPECT_TRUE(NetPrompt::isInit());
    EXPECT_EQ(first->title(), "提示");
    EXPECT_EQ(first->message(), "网络不给力，请再试试吧");
    ASSERT_EQ(first->numberOfButtons(), 1);
    EXPECT_EQ(first->buttonTitleAtIndex(0), "点击刷新");
    EXPECT_EQ(first->delegate(), nullptr);
    EXPECT_EQ(first->tag(), 0);

    EXPECT_EQ(NetPrompt::showNetAlert(), first);

    NetPrompt::resetNetAlertNil();
    EXPECT_FALSE(NetPrompt::isInit());
    auto second = NetPrompt::showNetAlert();
    EXPECT_NE(second, first);
}

}
