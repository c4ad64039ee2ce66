/*
 * Checks that an AllTable draws the UserLogList it is handed and reports a flick that comes to
 * rest at the end of the list. The fixture loads page 1 of 2 into the list and gives it to the
 * table before any test runs. It also installs an end-of-list callback that counts each call and
 * returns the fixture's answer field. The test changes that answer between flicks and watches the
 * footer show or hide in response. At the end it drops the list to check that the table then draws
 * nothing.
 */
#include "MyAccount/UserLogTable.h"

#include "MyAccount/AllTable.h"
#include "MyAccount/UserLogList.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Passed to UserLogReplies::entries as the time of the fake entries; the tests never read it back.
constexpr long long kTime = 1400000000;
// One page of fake replies, so the table starts with 20 rows.
constexpr int kRows = 20;

// One list of the income log on a screen, given what to draw as its screen
// gives it: a list of entries and what to do when a flick rests at its end.
class UserLogTableTest : public ScreenTest {
protected:
    UserLogTableTest()
    {
        // The list is restarted before the first page is applied, so applyPage answers the request
        // that requestPage has just opened.
        entries->restart();
        // The reply is page 1 of 2 with totalCount 40 (2 × 20), so the list holds 20 rows and one
        // more page is still due.
        entries->applyPage(entries->requestPage(), {.currentPage = 1,
                                                    .maxPage = 2,
                                                    .totalCount = 2 * kRows,
                                                    .entries = UserLogReplies::entries(1, kRows, kTime)});
        table->setList(entries);
        table->setOnRestAtEnd([this] {
            ++restsAtEnd;
            return answer;
        });
        // The table needs its rows laid out inside the window before it can be flicked, so these
        // three steps run first.
        screen->view()->addSubview(table);
        table->reloadData();
        window->layoutIfNeeded();
    }

    void flick(kit::Point from, kit::Point to)
    {
        // The driver waits after each fling so the scroll can come to rest before the caller
        // checks the count.
        touch.fling(from, to);
        touch.wait(3);
    }

    // These members are built before the constructor body runs, and in this order, so the table
    // and list exist before the constructor wires them together.
    std::shared_ptr<kit::ViewController> screen = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(screen);
    std::shared_ptr<UserLogList> entries = std::make_shared<UserLogList>();
    std::shared_ptr<AllTable> table = AllTable::create({0, 64, 320, 504});
    int restsAtEnd = 0;
    UserLogTable::NextPage answer = UserLogTable::NextPage::Asked;
};

TEST_F(UserLogTableTest, DrawsTheListItIsGivenAndReportsAFlickThatRestsAtItsEnd)
{
    EXPECT_EQ(table->numberOfRowsInSection(0), kRows);
    EXPECT_EQ(table->allLogs().front()["Id"].intValue(), 1);
    EXPECT_TRUE(table->footer()->isHidden());

    // The finger moves down, which pulls the content toward its top.
    flick({160, 200}, {160, 500});
    EXPECT_EQ(restsAtEnd, 0) << "a flick that rests at the top is no end";

    // Each upward flick moves 360 points, so two of them scroll through 20 rows to the end; the
    // ASSERT_GE allows either flick to count as a rest.
    flick({160, 500}, {160, 140});
    flick({160, 500}, {160, 140});
    ASSERT_GE(restsAtEnd, 1);
    EXPECT_FALSE(table->footer()->isHidden()) << "a further page was asked for";

    answer = UserLogTable::NextPage::NoneLeft;
    const int before = restsAtEnd;
    flick({160, 500}, {160, 140});
    EXPECT_EQ(restsAtEnd, before + 1);
    EXPECT_TRUE(table->footer()->isHidden()) << "no page left to ask for";

    // This drops the fixture's only pointer to the list, and the test expects the table's list to
    // report 0 rows afterwards.
    entries.reset();
    EXPECT_EQ(table->list().rowCount(), 0) << "a list that has gone draws nothing";
}

}
