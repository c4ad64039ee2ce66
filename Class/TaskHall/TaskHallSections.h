#pragma once

#include "Foundation/Value.h"
#include "TaskHall/TaskHallRow.h"
#include "UI/IndexPath.h"
#include "UI/RowChanges.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class GameGroup;
class Guise;

// What the task hall's table shows, without the table: the featured cards,
// the offer walls (two to a row), and the app tasks filed by progress into
// not joined (mission states 0 and 3), joined (1) and finished (2); a task
// in any other state is kept among all tasks but shown nowhere. Each of the
// five lists has a section only while it holds something, in that order.
//
// Section flags. The table counts its sections only when it loads, so the
// mapping between sections and lists follows what the table loaded last:
// loadSections() takes the flags from the lists, and every other mapping
// reads the flags as they were then. A later page that brings a list its
// first rows sets that list's flag itself, and asks for a reload.
//
// The open task. Tapping a task's head row opens it: its steps, its
// description (when not empty) and its install row come in under it. Only
// one task is open at a time; tapping its head row again, one of its steps
// without a screenshot or its description closes it, and tapping another
// head row closes it and opens that one, at the row it has once the first
// one's rows are gone. The screen's very first opening waits a moment
// (kFirstOpeningDelaySeconds, run by the caller, who then calls
// insertPendingOpening()); while it waits, taps on tasks wait too. When
// sections before the open task appear or go, its index paths follow.
//
// Every change returns the row changes the table must make, which
// TableView::apply() makes in one batch; nothing here touches a table. The
// changes of an opening insert the opened task's rows and nothing else, so
// their last insertion is the row the caller brings on screen. Main thread
// only.
class TaskHallSections {
public:
    // The lists, by their index, which also names their section flag
    // "ArrayTag1" to "ArrayTag5".
    static constexpr int kFeaturedList = 1;
    static constexpr int kWallList = 2;
    static constexpr int kNotJoinedList = 3;
    static constexpr int kJoinedList = 4;
    static constexpr int kFinishedList = 5;
    static constexpr int kNoList = 6;

    static constexpr double kFirstOpeningDelaySeconds = 0.05;
    // A first step numbered above this is a screenshot task's.
    static constexpr int kScreenshotFirstStep = 10;

    enum class Page { First, Later };

    static bool isProgressList(int index) { return index >= kNotJoinedList && index <= kFinishedList; }
    // The list a task of this mission state is filed into; 0 for none.
    static int listForMissionState(int missionState);

    // --- Featured cards and walls ----------------------------------------------
    // Rebuilds the featured cards from a SpecalMission body; true when any.
    bool judgeIsNeedToShowGarnishedView(const kit::Value& body);
    // A SpecalMission reply: its body's featured flags, and its walls when
    // it had a list of them (otherwise the walls stay).
    kit::RowChanges takeSpecialMission(const kit::Value& body, const std::optional<kit::Value>& walls);
    const std::vector<std::shared_ptr<Guise>>& garnishedAry() const { return garnishedAry_; }
    bool hasFeaturedCards() const { return !garnishedAry_.empty(); }
    // The card of featured row `row`; nullptr outside the list.
    std::shared_ptr<Guise> featuredCard(int row) const;
    // The walls shown (dictionaries).
    const kit::Value& temporaryJifenAry() const { return temporaryJifenAry_; }
    int wallRowCount() const;

    // --- Pages of tasks ------------------------------------------------------------
    // Every task filed since the last page 1.
    const std::vector<std::shared_ptr<GameGroup>>& appAry() const { return appAry_; }
    void setAppAry(std::vector<std::shared_ptr<GameGroup>> tasks) { appAry_ = std::move(tasks); }
    // Whether any of the three app-task lists holds a task.
    bool hasFiledTasks() const;
    // Page 1 was taken: the open task closes and the task lists empty; the
    // rows shown stay until the page is filed.
    kit::RowChanges closeForFirstPage();
    // Files a page's tasks. Page 1 replaces the rows of every list, forgets
    // the open task's state and cancels a waiting opening; a later page adds
    // rows at the end of their lists.
    kit::RowChanges filePage(std::vector<std::shared_ptr<GameGroup>> groups, Page page);

    // --- Sections ------------------------------------------------------------------
    // The table loads: the section flags follow the lists; the number of sections.
    int loadSections();
    int getDataIndexWithSection(int section) const;
    // The section of list `index` by the flags; -1 when it has none.
    int getCurrentSectionWithIndex(int index) const;
    int getDataCountWithIndex(int index) const;
    // The rows an app-task list shows now (kNotJoinedList to kFinishedList).
    const std::vector<TaskHallRow>& shownRows(int index) const;
    // The app-task row at `indexPath`; nullptr for any other.
    const TaskHallRow* rowAt(const kit::IndexPath& indexPath) const;
    // Whether the row at `indexPath` comes right under a head row.
    bool followsHeadRow(const kit::IndexPath& indexPath) const;

    // --- The open task ---------------------------------------------------------------
    // The head row at `indexPath` was tapped. When the opening has to wait,
    // isOpeningPending() is true afterwards.
    kit::RowChanges tapHeadRow(const kit::IndexPath& indexPath);
    bool isOpeningPending() const { return openingPending_; }
    // Changes on every page 1, which cancels a waiting opening.
    int openingGeneration() const { return openingGeneration_; }
    // The waiting opening of `generation` is due: its rows come in.
    kit::RowChanges insertPendingOpening(int generation);
    // A row of the open task other than its head row closes it.
    kit::RowChanges closeOpenTask();
    // The step `before` became `reviewed`: the row at `indexPath` shows it
    // when it still shows `before`.
    kit::RowChanges replaceStep(const kit::IndexPath& indexPath, const kit::Value& before, const kit::Value& reviewed);

    // The head row of the task tapped last, while the table still shows it there.
    const std::optional<kit::IndexPath>& oldIndexPath() const { return oldIndexPath_; }
    // The rows of the open task under its head row.
    const std::vector<kit::IndexPath>& insertRowsAry() const { return insertRowsAry_; }
    // Whether a step of the task in hand is known to be done: a screenshot
    // step can be handed over only then.
    bool isHadFinishTask() const { return isHadFinishTask_; }
    void setIsHadFinishTask(bool hadFinishTask) { isHadFinishTask_ = hadFinishTask; }

private:
    // One list of app tasks: the tasks filed into it, and the rows it shows
    // (their head rows and the open task's rows).
    struct ProgressList {
        std::vector<std::shared_ptr<GameGroup>> tasks;
        std::vector<TaskHallRow> rows;
    };

    ProgressList& progressList(int index);
    const ProgressList& progressList(int index) const;
    bool sectionFlag(int index) const { return sectionDic_[std::size_t(index)]; }
    void setSectionFlag(int index, bool shown) { sectionDic_[std::size_t(index)] = shown; }
    bool isOpen() const { return oldIndexPath_ && open_; }

    // Takes the open task's rows after `head` out of `list`; the deletions
    // when its rows were recorded.
    kit::RowChanges removeOpenRows(const kit::IndexPath& head, int list);
    void openTask(const std::shared_ptr<GameGroup>& group, const kit::IndexPath& head, int list);
    kit::RowChanges insertOpenedRows();
    // Keeps the open task's index paths on its list when sections before it
    // appear or go.
    void followOpenTaskSection();

    std::vector<std::shared_ptr<Guise>> garnishedAry_;
    kit::Value temporaryJifenAry_ = kit::Value::list();
    std::vector<std::shared_ptr<GameGroup>> appAry_;
    std::array<ProgressList, 3> progressLists_;
    // "ArrayTag1" to "ArrayTag5" at indices 1 to 5.
    std::array<bool, kNoList> sectionDic_{};

    std::optional<kit::IndexPath> oldIndexPath_;
    // The list whose section oldIndexPath_ lies in.
    int oldList_ = 0;
    // Whether the task at oldIndexPath_ is open.
    bool open_ = false;
    std::shared_ptr<GameGroup> openGroup_;
    std::vector<kit::IndexPath> insertRowsAry_;
    bool openingPending_ = false;
    int openingGeneration_ = 0;
    bool isHadFinishTask_ = false;
};
