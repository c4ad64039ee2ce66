/*
 * Tests the general pasteboard. It keeps the last text, with an empty text distinct from none, and
 * counts every change. It calls a change hook for changes the program makes but not for text taken
 * from outside. It must count correctly under concurrent writers. The fixture resets the shared
 * pasteboard before and after each test.
 */
#include "Device/Pasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kit {
namespace {

class PasteboardTest : public ::testing::Test {
protected:
    Pasteboard& pasteboard = Pasteboard::generalPasteboard();

    void SetUp() override { pasteboard.reset(); }
    void TearDown() override { pasteboard.reset(); }
};

TEST_F(PasteboardTest, KeepsTheLastTextAndCountsChanges)
{
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    EXPECT_EQ(pasteboard.changeCount(), 0);
    // Each set counts once: two sets give 2. The empty set and the clear below bring the count to
    // 4.
    pasteboard.setString("卡号 6222 0000");
    pasteboard.setString("SF1234567890");
    EXPECT_EQ(pasteboard.string(), "SF1234567890");
    EXPECT_EQ(pasteboard.changeCount(), 2);
    // An empty text is a text, not nothing.
    pasteboard.setString("");
    EXPECT_EQ(pasteboard.string(), "");
    pasteboard.clear();
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    EXPECT_EQ(pasteboard.changeCount(), 4);
}

TEST_F(PasteboardTest, HookHearsTheApplicationButNotTheDesktop)
{
    std::vector<std::optional<std::string>> mirrored;
    pasteboard.setChangeHook([&](const std::optional<std::string>& text) {
        mirrored.push_back(text);
        // The hook may read the pasteboard: it runs outside the lock.
        EXPECT_EQ(pasteboard.string(), text);
    });
    pasteboard.setString("密码 1234");
    // A change from outside is counted (the total is 3) but not passed to the hook.
    pasteboard.takeFromOutside(std::string("from the desktop"));
    pasteboard.clear();
    EXPECT_EQ(mirrored, (std::vector<std::optional<std::string>>{std::string("密码 1234"), std::nullopt}));
    EXPECT_EQ(pasteboard.changeCount(), 3);
}

TEST_F(PasteboardTest, ChangesFromManyThreadsAreAllCounted)
{
    constexpr int kThreads = 4;
    constexpr int kWritesEach = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // 4 threads times 200 writes give 800 changes, all of which must be counted with none
        // lost.
        writers.emplace_back([this, t] {
            for (int i = 0; i < kWritesEach; ++i) {
                pasteboard.setString(std::to_string(t));
                (void)pasteboard.string();
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(pasteboard.changeCount(), kThreads * kWritesEach);
    const auto last = pasteboard.string();
    ASSERT_TRUE(last.has_value());
    // Each thread writes its own index, so the last text is a single character from "0" to "3".
    EXPECT_TRUE(*last >= "0" && *last <= "3");
}

}
}
