/*
 * Tests the task hall's section model with no table view: tasks are filed into lists by mission
 * state, only lists that have rows become sections, and head-row taps open or close one task at a
 * time by inserting and deleting its step, description and install rows. The fixture plays the
 * table in the order the model needs: closeForFirstPage before a first page, then filePage, and
 * loadSections only when the returned changes ask for a reload. Helpers build steps, tasks and
 * walls. They also turn the shown rows into short text such as "H1 S1 S2 D I H2", so each
 * expectation reads as one string.
 */
#include "TaskHall/TaskHallSections.h"

#include "TaskHall/GameGroup.h"
#include "UI/RowChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::IndexPath;
using Page = TaskHallSections::Page;

// Row comes before section, as in indexPathForRowInSection, so at(6, 0) is the seventh row of
// section 0.
IndexPath at(int row, int section)
{
    return IndexPath::indexPathForRowInSection(row, section);
}

// Both ends are included, so rows(1, 4, 0) gives four paths, rows 1 to 4 of section 0. A first
// above last gives an empty list, which compares equal to an empty deletion or insertion list.
std::vector<IndexPath> rows(int first, int last, int section)
{
    std::vector<IndexPath> paths;
    for (int row = first; row <= last; ++row) {
        paths.push_back(at(row, section));
    }
    return paths;
}

// The step number is stored as a string because describe reads it back with stringValue. State is
// always 1 here, and tests that need another state set it afterwards.
kit::Value step(const std::string& number, const std::string& info1 = "")
{
    kit::Value dictionary = kit::Value::dictionary();
    dictionary.set("Step", number);
    dictionary.set("State", 1);
    dictionary.set("Info", "步骤" + number);
    dictionary.set("Info1", info1);
    return dictionary;
}

// A task of `missionState` with `steps` steps and, when given, a description.
std::shared_ptr<GameGroup> task(int id, int missionState, int steps = 1, const std::string& description = "")
{
    // The mission state picks the list. Per the first test's cases, 0 and 3 file as not joined, 1
    // as joined, 2 as finished, and 4 is kept but shown in no list.
    auto group = std::make_shared<GameGroup>();
    group->setAppId(id);
    group->setMissionState(missionState);
    std::vector<kit::Value> list;
    for (int number = 1; number <= steps; ++number) {
        list.push_back(step(std::to_string(number)));
    }
    group->setSubCells(list);
    // The description is set only when one is given, so a task without one opens to steps and the
    // install row with no "D" row; for example, task(2, 0, 1) opens to "S1 I".
    if (!description.empty()) {
        group->setAppdescription(description);
    }
    return group;
}

kit::Value walls(int count)
{
    // Each wall only needs a distinct name here. The number of wall rows is the model's business:
    // five walls count as three rows in the first test.
    kit::Value list = kit::Value::list();
    for (int index = 0; index < count; ++index) {
        kit::Value wall = kit::Value::dictionary();
        wall.set("name", "墙" + std::to_string(index));
        list.append(wall);
    }
    return list;
}

// The rows of a list in short: "H<id>" a head row, "S<step>" a step, "D"
// the description, "I" the install row.
std::string describe(const std::vector<TaskHallRow>& shown)
{
    // A space is added before every entry except the first, so the text has no leading or trailing
    // space.
    std::string text;
    for (const auto& row : shown) {
        text += text.empty() ? "" : " ";
        switch (row.kind()) {
        case TaskHallRow::Kind::Group:
            text += "H" + std::to_string(row.gameGroup()->appId());
            break;
        case TaskHallRow::Kind::Step:
            text += "S" + row.stepDictionary()["Step"].stringValue();
            break;
        case TaskHallRow::Kind::Description:
            text += "D";
            break;
        case TaskHallRow::Kind::Install:
            text += "I";
            break;
        }
    }
    return text;
}

// The task hall's sections without a table: the test plays the table,
// which loads its sections whenever the model asks for a reload.
class TaskHallSectionsTest : public testing::Test {
protected:
    // A first page must be preceded by closeForFirstPage, which closes any open task and empties
    // the lists. When the filed page reports reloadsTable, loadSections must run so that section
    // numbers match the new lists before the next tap or page.
    kit::RowChanges loadPage(std::vector<std::shared_ptr<GameGroup>> groups, Page page)
    {
        if (page == Page::First) {
            sections.closeForFirstPage();
        }
        auto changes = sections.filePage(std::move(groups), page);
        if (changes.reloadsTable) {
            sections.loadSections();
        }
        return changes;
    }

    // Taps a head row and lets a waiting opening come in.
    kit::RowChanges open(const IndexPath& head)
    {
        // The first opening in the model's life is only marked pending. The test delivers it at
        // once with the current generation, as a timer in the screen would later.
        auto changes = sections.tapHeadRow(head);
        if (sections.isOpeningPending()) {
            return sections.insertPendingOpening(sections.openingGeneration());
        }
        return changes;
    }

    TaskHallSections sections;
};

TEST_F(TaskHallSectionsTest, PageOneFilesTasksByProgressAndOnlyListsWithRowsHaveSections)
{
    // Each case gives one task per mission state (ids 1, 2, ... in order), the number of featured
    // cards, the number of walls, and the lists expected as sections 0, 1, ... in that order.
    struct Case {
        const char* what;
        std::vector<int> missionStates;
        int featuredCards;
        int walls;
        std::vector<int> lists;
    };
    // These flags are the ones for which the model shows a featured list, as the "cards first"
    // case expects.
    kit::Value twoCards = kit::Value::dictionary();
    twoCards.set("Ad", 1);
    twoCards.set("Dc", "1");
    const std::vector<Case> cases{
        {"every progress", {1, 2, 0, 3, 4, 1}, 0, 0,
         {TaskHallSections::kNotJoinedList, TaskHallSections::kJoinedList, TaskHallSections::kFinishedList}},
        {"walls and joined", {1}, 0, 3, {TaskHallSections::kWallList, TaskHallSections::kJoinedList}},
        {"cards first", {2}, 2, 1,
         {TaskHallSections::kFeaturedList, TaskHallSections::kWallList, TaskHallSections::kFinishedList}},
        {"nothing shown", {4}, 0, 0, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        TaskHallSections model;
        // A non-zero card count takes twoCards; otherwise an empty dictionary adds no featured
        // list.
        model.takeSpecialMission(row.featuredCards ? twoCards : kit::Value::dictionary(), walls(row.walls));
        std::vector<std::shared_ptr<GameGroup>> groups;
        for (std::size_t index = 0; index < row.missionStates.size(); ++index) {
            groups.push_back(task(int(index) + 1, row.missionStates[index]));
        }
        model.closeForFirstPage();
        // A first page always asks for a full reload, whatever it holds.
        EXPECT_TRUE(model.filePage(groups, Page::First).reloadsTable);

        // loadSections returns the number of sections. Section and list indexes must map both
        // ways, in the order featured, wall, not joined, joined, finished, with empty lists
        // skipped.
        ASSERT_EQ(model.loadSections(), int(row.lists.size()));
        for (std::size_t section = 0; section < row.lists.size(); ++section) {
            EXPECT_EQ(model.getDataIndexWithSection(int(section)), row.lists[section]);
            EXPECT_EQ(model.getCurrentSectionWithIndex(row.lists[section]), int(section));
        }
        // One past the last section maps to kNoList. With "nothing shown" that is section 0
        // itself.
        EXPECT_EQ(model.getDataIndexWithSection(int(row.lists.size())), TaskHallSections::kNoList);
        // appAry keeps every task of the page, including the state-4 task that no list shows.
        EXPECT_EQ(model.appAry().size(), row.missionStates.size());
    }
    // A fresh model that is given only five walls reports three wall rows.
    TaskHallSections model;
    model.takeSpecialMission(kit::Value::dictionary(), walls(5));
    EXPECT_EQ(model.getDataCountWithIndex(TaskHallSections::kWallList), 3);
}

TEST_F(TaskHallSectionsTest, HeadRowTapsOpenCloseAndMoveTheOpenTask)
{
    // Task 1 has two steps and a description, so opening it adds S1, S2, D and I, which is four
    // rows. Tasks 2 and 3 have one step each and no description.
    loadPage({task(1, 0, 2, "说明"), task(2, 0, 1), task(3, 0, 1)}, Page::First);

    // The very first opening waits; nothing changes until it is due.
    const auto waiting = sections.tapHeadRow(at(0, 0));
    EXPECT_TRUE(waiting.insertions.empty());
    EXPECT_TRUE(sections.isOpeningPending());
    EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kNotJoinedList)), "H1 H2 H3");
    // The generation ties the insertion to this opening. Passing the current one inserts rows 1 to
    // 4 under head row 0.
    const auto due = sections.insertPendingOpening(sections.openingGeneration());
    EXPECT_EQ(due.insertions, rows(1, 4, 0));
    EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kNotJoinedList)), "H1 S1 S2 D I H2 H3");

    struct Case {
        const char* what;
        IndexPath tapped;
        std::vector<IndexPath> deletions;
        std::vector<IndexPath> insertions;
        std::string shown;
        std::optional<IndexPath> head;
    };
    const std::vector<Case> cases{
        {"the open head row closes", at(0, 0), rows(1, 4, 0), {}, "H1 H2 H3", at(0, 0)},
        {"later openings come at once", at(0, 0), {}, rows(1, 4, 0), "H1 S1 S2 D I H2 H3", at(0, 0)},
        {"a head row below opens at its row once the first closed", at(6, 0), rows(1, 4, 0), rows(3, 4, 0),
         "H1 H2 H3 S1 I", at(2, 0)},
        {"a head row above", at(0, 0), rows(3, 4, 0), rows(1, 4, 0), "H1 S1 S2 D I H2 H3", at(0, 0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const auto changes = sections.tapHeadRow(row.tapped);
        EXPECT_FALSE(sections.isOpeningPending());
        EXPECT_EQ(changes.deletions, row.deletions);
        EXPECT_EQ(changes.insertions, row.insertions);
        EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kNotJoinedList)), row.shown);
        // oldIndexPath follows the head row of the task tapped last, and it is kept after a close,
        // as the first case shows.
        EXPECT_EQ(sections.oldIndexPath(), row.head);
    }

    // A step or the description closes the task; the head row is kept.
    EXPECT_EQ(sections.closeOpenTask().deletions, rows(1, 4, 0));
    // After a close, the head row is still remembered but the inserted rows are cleared, so a
    // second close has nothing to delete.
    EXPECT_EQ(sections.oldIndexPath(), at(0, 0));
    EXPECT_TRUE(sections.insertRowsAry().empty());
    EXPECT_TRUE(sections.closeOpenTask().deletions.empty());
}

TEST_F(TaskHallSectionsTest, SectionsAppearingBeforeTheOpenTaskMoveItsRows)
{
    loadPage({task(1, 1, 1)}, Page::First);
    open(at(0, 0));
    ASSERT_EQ(sections.insertRowsAry(), rows(1, 2, 0));

    // Walls arrive: the table reloads, and the joined list is section 1.
    EXPECT_TRUE(sections.takeSpecialMission(kit::Value::dictionary(), walls(2)).reloadsTable);
    // Two walls make the wall list section 0 and push the joined list to section 1. loadSections
    // moves the open head row and its inserted rows to section 1 with it.
    EXPECT_EQ(sections.loadSections(), 2);
    EXPECT_EQ(sections.oldIndexPath(), at(0, 1));
    EXPECT_EQ(sections.insertRowsAry(), rows(1, 2, 1));

    // Tapping the head row at its new place closes the task.
    EXPECT_EQ(sections.tapHeadRow(at(0, 1)).deletions, rows(1, 2, 1));

    // The same walls again change nothing the table counts.
    EXPECT_FALSE(sections.takeSpecialMission(kit::Value::dictionary(), walls(2)).reloadsTable);
    // A reply without walls keeps them.
    EXPECT_FALSE(sections.takeSpecialMission(kit::Value::dictionary(), std::nullopt).reloadsTable);
    // Passing no walls (nullopt) keeps the previous two, while a present list replaces them.
    EXPECT_EQ(sections.temporaryJifenAry().size(), 2u);
}

TEST_F(TaskHallSectionsTest, ALaterPageAddsRowsAfterTheOpenTaskOrReloadsForNewSections)
{
    loadPage({task(1, 0, 2), task(2, 0)}, Page::First);
    open(at(0, 0));
    ASSERT_EQ(describe(sections.shownRows(TaskHallSections::kNotJoinedList)), "H1 S1 S2 I H2");

    // Both tasks of this page file into the existing not-joined list (states 0 and 3), so the page
    // is inserted after the last shown row as rows 5 and 6 instead of reloading.
    const auto later = loadPage({task(3, 0), task(4, 3)}, Page::Later);
    EXPECT_FALSE(later.reloadsTable);
    EXPECT_EQ(later.insertions, rows(5, 6, 0));
    EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kNotJoinedList)), "H1 S1 S2 I H2 H3 H4");
    EXPECT_EQ(sections.appAry().size(), 4u);

    struct Case {
        const char* what;
        std::vector<int> missionStates;
    };
    // The cases share the model. A page that brings a finished task into a list with no section
    // yet asks for a reload, and so does a page whose tasks land in two sections. Neither case
    // returns insertions.
    for (const Case& row : {Case{"a new section", {2}}, Case{"rows of two sections", {0, 2}}}) {
        SCOPED_TRACE(row.what);
        std::vector<std::shared_ptr<GameGroup>> groups;
        for (const int state : row.missionStates) {
            groups.push_back(task(10, state));
        }
        const auto changes = loadPage(groups, Page::Later);
        EXPECT_TRUE(changes.reloadsTable);
        EXPECT_TRUE(changes.insertions.empty());
    }
    // The finished list now follows the not-joined list as section 1.
    EXPECT_EQ(sections.getCurrentSectionWithIndex(TaskHallSections::kFinishedList), 1);
    // The open task stays open through all of it.
    EXPECT_EQ(sections.tapHeadRow(at(0, 0)).deletions, rows(1, 3, 0));
}

TEST_F(TaskHallSectionsTest, PageOneClosesTheOpenTaskReplacesTheListsAndCancelsAWaitingOpening)
{
    loadPage({task(1, 0, 1), task(2, 1)}, Page::First);
    open(at(0, 0));

    // closeForFirstPage returns the open task's deletions, forgets its head row and empties
    // appAry. The shown rows change only after the next page is filed.
    const auto closing = sections.closeForFirstPage();
    EXPECT_EQ(closing.deletions, rows(1, 2, 0));
    EXPECT_FALSE(sections.oldIndexPath().has_value());
    EXPECT_TRUE(sections.appAry().empty());
    // The rows shown stay until the page is filed.
    EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kNotJoinedList)), "H1");
    // The new page holds only a finished task, so after the reload the not-joined list has no
    // rows.
    EXPECT_TRUE(sections.filePage({task(7, 2)}, Page::First).reloadsTable);
    EXPECT_EQ(sections.loadSections(), 1);
    EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kFinishedList)), "H7");
    EXPECT_TRUE(sections.shownRows(TaskHallSections::kNotJoinedList).empty());

    // With no task in hand the next opening waits again, and a page 1
    // arriving meanwhile cancels it.
    sections.tapHeadRow(at(0, 0));
    // With no task in hand, the tap is deferred again.
    ASSERT_TRUE(sections.isOpeningPending());
    // The generation is read before the next page 1 arrives. That page cancels the pending
    // opening, so a late insertion carrying this generation inserts nothing.
    const int generation = sections.openingGeneration();
    loadPage({task(7, 2)}, Page::First);
    EXPECT_FALSE(sections.isOpeningPending());
    EXPECT_TRUE(sections.insertPendingOpening(generation).insertions.empty());
    EXPECT_EQ(describe(sections.shownRows(TaskHallSections::kFinishedList)), "H7");
}

TEST_F(TaskHallSectionsTest, AReviewedStepReplacesItsRowOnlyWhileTheRowStillShowsIt)
{
    // The step's Info1 is the marker that makes it a screenshot step, which makes isHadFinishTask
    // true once the task is open.
    auto screenshotTask = task(1, 1, 1);
    screenshotTask->setSubCells({step("12", "截图")});
    loadPage({screenshotTask}, Page::First);
    open(at(0, 0));
    // A task whose first step is a screenshot step counts as having one done.
    EXPECT_TRUE(sections.isHadFinishTask());

    kit::Value reviewed = step("12", "截图");
    reviewed.set("State", 3);
    // replaceStep takes the step the row is expected to show and the step that replaces it. Here
    // the row still shows the original step with State 1, not the expected one, so nothing
    // reloads. The next call expects the original, so row 1 reloads and now holds State 3. A
    // head-row path is never replaced.
    EXPECT_TRUE(sections.replaceStep(at(1, 0), reviewed, reviewed).reloads.empty());
    EXPECT_EQ(sections.replaceStep(at(1, 0), step("12", "截图"), reviewed).reloads, rows(1, 1, 0));
    EXPECT_EQ(sections.rowAt(at(1, 0))->stepDictionary()["State"], kit::Value(3));
    EXPECT_TRUE(sections.replaceStep(at(0, 0), reviewed, reviewed).reloads.empty());
}

}
