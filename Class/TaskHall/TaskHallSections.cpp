/*
 * Keeps the task hall's table model: SpecalMission's featured cards and walls, pages of tasks
 * filed into three progress lists, section flags that map sections to lists, and the one open
 * task, whose extra rows live inside its list's rows. Callers feed takeSpecialMission() and
 * filePage(), with closeForFirstPage() before page 1, call loadSections() when the table loads,
 * and route taps through tapHeadRow() and closeOpenTask(). The open task is tracked by
 * oldIndexPath_, oldList_ and insertRowsAry_, which every removal, filing and section change keeps
 * in step with the rows. A first opening only sets openingPending_, and insertPendingOpening()
 * with the current generation inserts its rows.
 */
#include "TaskHall/TaskHallSections.h"

#include "LB_Utilities/IsEmply.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/Guise.h"

#include <algorithm>

namespace {

// A list with no task open shows exactly one Group row per task, in filing order.
std::vector<TaskHallRow> headRowsOf(const std::vector<std::shared_ptr<GameGroup>>& groups)
{
    std::vector<TaskHallRow> rows;
    rows.reserve(groups.size());
    for (const auto& group : groups) {
        rows.push_back(TaskHallRow::group(group));
    }
    return rows;
}

// Erases up to `count` rows after `head` from `rows`.
void eraseRowsAfter(std::vector<TaskHallRow>& rows, const kit::IndexPath& head, std::size_t count)
{
    // Both ends are clamped, so a head at or past the end, or too few rows, erases less instead of
    // overrunning. Example: 5 rows, head row 3, count 4 erases from index 4 only min(4, 1) = 1
    // row.
    const auto from = rows.begin() + std::min<std::ptrdiff_t>(head.row() + 1, std::ssize(rows));
    rows.erase(from, from + std::min<std::ptrdiff_t>(std::ptrdiff_t(count), rows.end() - from));
}

}

// States 0 and 3 share the not-joined list; any other state yields 0, and filePage() then keeps
// the task in appAry_ only.
int TaskHallSections::listForMissionState(int missionState)
{
    switch (missionState) {
    case 0:
    case 3:
        return kNotJoinedList;
    case 1:
        return kJoinedList;
    case 2:
        return kFinishedList;
    default:
        return 0;
    }
}

// --- Featured cards and walls ----------------------------------------------------

bool TaskHallSections::judgeIsNeedToShowGarnishedView(const kit::Value& body)
{
    // The cards are replaced wholesale on every reply, never merged.
    const auto cards = Guise::featuredCardsForFlags(body);
    garnishedAry_.assign(cards.begin(), cards.end());
    return !garnishedAry_.empty();
}

kit::RowChanges TaskHallSections::takeSpecialMission(const kit::Value& body,
                                                                  const std::optional<kit::Value>& walls)
{
    // The counts are taken before the update, so only a change in row counts forces a reload.
    // Example: 3 walls becoming 4 keeps 2 wall rows, and so no reload from the walls.
    const std::size_t featuredBefore = garnishedAry_.size();
    const int wallRowsBefore = wallRowCount();
    judgeIsNeedToShowGarnishedView(body);
    if (walls) {
        // A reply without a wall list leaves the previous walls shown.
        temporaryJifenAry_ = *walls;
    }
    // The table counts its rows only when it loads; rows that changed under
    // it are loaded again before any row update relies on the counts.
    return {.reloadsTable = garnishedAry_.size() != featuredBefore || wallRowCount() != wallRowsBefore};
}

std::shared_ptr<Guise> TaskHallSections::featuredCard(int row) const
{
    if (row < 0 || std::size_t(row) >= garnishedAry_.size()) {
        return nullptr;
    }
    return garnishedAry_[std::size_t(row)];
}

int TaskHallSections::wallRowCount() const
{
    const int walls = int(temporaryJifenAry_.size());
    // Two walls to a row, rounded up: 5 walls give 2 + 1 = 3 rows.
    return walls / 2 + walls % 2;
}

// --- Pages of tasks ------------------------------------------------------------------

bool TaskHallSections::hasFiledTasks() const
{
    // This counts filed tasks, not rows, so it is false right after closeForFirstPage() even while
    // old rows still show.
    return std::any_of(progressLists_.begin(), progressLists_.end(),
                       [](const ProgressList& list) { return !list.tasks.empty(); });
}

kit::RowChanges TaskHallSections::closeForFirstPage()
{
    kit::RowChanges changes;
    // The open task's rows are erased and reported only when they were inserted and their head is
    // known; otherwise the open-task state is left for filePage() to settle.
    if (!insertRowsAry_.empty() && oldIndexPath_) {
        eraseRowsAfter(progressList(oldList_).rows, *oldIndexPath_, insertRowsAry_.size());
        changes.deletions = std::move(insertRowsAry_);
        insertRowsAry_.clear();
        oldIndexPath_.reset();
        oldList_ = 0;
        open_ = false;
    }
    // Only the tasks empty here; the rows stay so that the table's counts still match until the
    // page is filed.
    appAry_.clear();
    for (auto& list : progressLists_) {
        list.tasks.clear();
    }
    return changes;
}

kit::RowChanges TaskHallSections::filePage(std::vector<std::shared_ptr<GameGroup>> groups, Page page)
{
    // Taken before filing, so that a list gaining its first rows can be told apart.
    std::array<bool, kNoList> shownBefore{};
    for (int index = kFeaturedList; index < kNoList; ++index) {
        shownBefore[std::size_t(index)] = getDataCountWithIndex(index) > 0;
    }
    // The list holding the open task's inserted rows, or 0; those rows are subtracted when the
    // head rows are compared with the tasks.
    const int openList = insertRowsAry_.empty() ? 0 : oldList_;

    for (auto& group : groups) {
        if (const int list = listForMissionState(group->missionState())) {
            progressList(list).tasks.push_back(group);
        }
        appAry_.push_back(std::move(group));
    }

    // Page 1 rebuilds every list's rows from its tasks alone, which drops any open rows. Bumping
    // the generation turns a waiting insertPendingOpening() into a no-op.
    if (page == Page::First) {
        for (auto& list : progressLists_) {
            list.rows = headRowsOf(list.tasks);
        }
        open_ = false;
        ++openingGeneration_;
        openingPending_ = false;
        return kit::RowChanges::reload();
    }

    kit::RowChanges changes;
    bool reachesNewSection = false;
    for (const int index : {kNotJoinedList, kJoinedList, kFinishedList}) {
        auto& list = progressList(index);
        const std::size_t openRows = index == openList ? insertRowsAry_.size() : 0;
        // A list whose head rows already match its tasks got nothing from this page. Example: 4
        // tasks plus 3 open rows make 7 rows, and 7 - 3 = 4.
        if (list.rows.size() - openRows == list.tasks.size()) {
            continue;
        }
        // The flag is set now so that getCurrentSectionWithIndex() counts this list's section,
        // even if it was empty when the table last loaded.
        setSectionFlag(index, true);
        const int section = getCurrentSectionWithIndex(index);
        // New head rows are appended at the end; row - openRows is the task index. Example: 7
        // rows, 3 open, 6 tasks appends tasks 4 and 5 at rows 7 and 8.
        for (std::size_t row = list.rows.size(); row - openRows < list.tasks.size(); ++row) {
            changes.insertions.push_back(kit::IndexPath::indexPathForRowInSection(int(row), section));
            list.rows.push_back(TaskHallRow::group(list.tasks[row - openRows]));
        }
        reachesNewSection = reachesNewSection || !shownBefore[std::size_t(index)];
    }
    // Rows of a section the table has not loaded, or of several sections,
    // cannot be inserted in one go.
    const auto& paths = changes.insertions;
    const bool oneSection = std::all_of(paths.begin(), paths.end(), [&](const kit::IndexPath& path) {
        return path.section() == paths.front().section();
    });
    // Insertions are kept only if they all fall in one section the table already loaded; otherwise
    // the whole table reloads.
    if (reachesNewSection || (paths.size() >= 2 && !oneSection)) {
        changes.insertions.clear();
        changes.reloadsTable = true;
    }
    return changes;
}

// --- Sections ----------------------------------------------------------------------------

TaskHallSections::ProgressList& TaskHallSections::progressList(int index)
{
    // Any index is clamped onto the three lists; for example, 1 reads the not-joined list.
    return progressLists_[std::size_t(std::clamp(index, kNotJoinedList, kFinishedList) - kNotJoinedList)];
}

const TaskHallSections::ProgressList& TaskHallSections::progressList(int index) const
{
    // The const overload reuses the non-const lookup, which changes nothing.
    return const_cast<TaskHallSections*>(this)->progressList(index);
}

int TaskHallSections::loadSections()
{
    int sections = 0;
    for (int index = kFeaturedList; index < kNoList; ++index) {
        const bool shown = getDataCountWithIndex(index) > 0;
        setSectionFlag(index, shown);
        sections += shown ? 1 : 0;
    }
    // After the flags change, the open task's index paths move to its list's new section.
    followOpenTaskSection();
    return sections;
}

int TaskHallSections::getDataIndexWithSection(int section) const
{
    // Walks the flagged lists, counting sections. Example: with lists 1, 3 and 5 flagged, section
    // 1 maps to list 3; a section past the last gives kNoList.
    int seen = -1;
    for (int index = kFeaturedList; index < kNoList; ++index) {
        if (sectionFlag(index) && ++seen == section) {
            return index;
        }
    }
    return kNoList;
}

int TaskHallSections::getCurrentSectionWithIndex(int index) const
{
    // This counts the flagged lists from 1 up to `index`, capped at kFinishedList. Example: with
    // lists 1 and 3 flagged, index 3 gives section 1.
    if (index <= 0) {
        return -1;
    }
    int shown = 0;
    for (int list = kFeaturedList; list <= std::min(index, kFinishedList); ++list) {
        shown += sectionFlag(list) ? 1 : 0;
    }
    return shown - 1;
}

int TaskHallSections::getDataCountWithIndex(int index) const
{
    switch (index) {
    case kFeaturedList:
        return int(garnishedAry_.size());
    case kWallList:
        return wallRowCount();
    case kNotJoinedList:
    case kJoinedList:
    case kFinishedList:
        // Progress lists count every shown row, the open task's rows included.
        return int(shownRows(index).size());
    default:
        return 0;
    }
}

const std::vector<TaskHallRow>& TaskHallSections::shownRows(int index) const
{
    return progressList(index).rows;
}

const TaskHallRow* TaskHallSections::rowAt(const kit::IndexPath& indexPath) const
{
    const int list = getDataIndexWithSection(indexPath.section());
    if (!isProgressList(list)) {
        return nullptr;
    }
    const auto& rows = shownRows(list);
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= rows.size()) {
        return nullptr;
    }
    return &rows[std::size_t(indexPath.row())];
}

bool TaskHallSections::followsHeadRow(const kit::IndexPath& indexPath) const
{
    if (indexPath.row() <= 0) {
        return false;
    }
    const TaskHallRow* above =
        rowAt(kit::IndexPath::indexPathForRowInSection(indexPath.row() - 1, indexPath.section()));
    return above && above->kind() == TaskHallRow::Kind::Group;
}

// --- The open task ------------------------------------------------------------------------

kit::RowChanges TaskHallSections::removeOpenRows(const kit::IndexPath& head, int list)
{
    kit::RowChanges changes;
    // The erase count is the number of recorded rows, so nothing is erased when none were
    // recorded; deletions and open_ change only in that case.
    eraseRowsAfter(progressList(list).rows, head, insertRowsAry_.size());
    if (!insertRowsAry_.empty()) {
        changes.deletions = std::move(insertRowsAry_);
        insertRowsAry_.clear();
        open_ = false;
    }
    return changes;
}

kit::RowChanges TaskHallSections::closeOpenTask()
{
    if (!oldIndexPath_) {
        return {};
    }
    return removeOpenRows(*oldIndexPath_, oldList_);
}

kit::RowChanges TaskHallSections::tapHeadRow(const kit::IndexPath& indexPath)
{
    const TaskHallRow* row = rowAt(indexPath);
    // Taps on rows other than head rows, and any tap while a first opening waits, are ignored.
    if (!row || row->kind() != TaskHallRow::Kind::Group || openingPending_) {
        return {};
    }
    const auto group = row->gameGroup();
    const int list = getDataIndexWithSection(indexPath.section());
    const bool wasOpen = isOpen();
    // Tapping the open task's head again closes it and clears isHadFinishTask_.
    if (wasOpen && indexPath == *oldIndexPath_) {
        isHadFinishTask_ = false;
        return removeOpenRows(indexPath, list);
    }

    kit::IndexPath head = indexPath;
    kit::RowChanges changes;
    // True only until oldIndexPath_ is first set, or after closeForFirstPage() clears it.
    const bool firstOpening = !oldIndexPath_;
    if (oldIndexPath_) {
        isHadFinishTask_ = false;
        if (wasOpen) {
            const kit::IndexPath oldHead = *oldIndexPath_;
            const int removed = int(insertRowsAry_.size());
            changes = removeOpenRows(oldHead, oldList_);
            open_ = false;
            // A head below the old one in the same section moves up by the removed rows. Example:
            // old head at row 2 with 4 open rows, and a tap at row 8, opens at row 4.
            if (oldHead.section() == head.section() && head.row() > oldHead.row()) {
                head = kit::IndexPath::indexPathForRowInSection(head.row() - removed, head.section());
            }
        }
    }
    openTask(group, head, list);
    // The deferred opening returns no insertions; insertPendingOpening() brings them in later.
    if (firstOpening) {
        openingPending_ = true;
        return changes;
    }
    // The old task's deletions and the new task's insertions go out in one batch.
    changes.add(insertOpenedRows());
    return changes;
}

void TaskHallSections::openTask(const std::shared_ptr<GameGroup>& group, const kit::IndexPath& head, int list)
{
    const auto& steps = group->subCells();
    // A first step numbered above kScreenshotFirstStep sets isHadFinishTask_; otherwise it keeps
    // the value the caller left.
    if (!steps.empty() && steps.front()["Step"].intValue() > kScreenshotFirstStep) {
        isHadFinishTask_ = true;
    }
    open_ = true;
    oldIndexPath_ = head;
    oldList_ = list;
    openGroup_ = group;
}

kit::RowChanges TaskHallSections::insertPendingOpening(int generation)
{
    // A page 1 since the tap, or no waiting opening, inserts nothing.
    if (generation != openingGeneration_ || !openingPending_) {
        return {};
    }
    openingPending_ = false;
    return insertOpenedRows();
}

kit::RowChanges TaskHallSections::insertOpenedRows()
{
    if (!oldIndexPath_ || !openGroup_) {
        return {};
    }
    const kit::IndexPath head = *oldIndexPath_;
    auto& shown = progressList(oldList_).rows;
    // The head row must still show the task that was opened; if the rows were rebuilt under it,
    // the opening is dropped.
    if (std::size_t(head.row()) >= shown.size() || shown[std::size_t(head.row())].gameGroup() != openGroup_) {
        open_ = false;
        return {};
    }
    std::vector<TaskHallRow> rows;
    for (const auto& step : openGroup_->subCells()) {
        rows.push_back(TaskHallRow::step(step));
    }
    if (const auto& description = openGroup_->appdescription(); description && !IsEmply::isEmply(*description)) {
        rows.push_back(TaskHallRow::description(*description));
    }
    rows.push_back(TaskHallRow::install());
    // The opened rows go in right under the head: the steps, then the description, then the
    // install row.
    shown.insert(shown.begin() + head.row() + 1, rows.begin(), rows.end());

    kit::RowChanges changes;
    for (int offset = 1; offset <= int(rows.size()); ++offset) {
        changes.insertions.push_back(kit::IndexPath::indexPathForRowInSection(head.row() + offset, head.section()));
    }
    // These are recorded so that removeOpenRows() knows how many rows to erase and which deletions
    // to report.
    insertRowsAry_ = changes.insertions;
    return changes;
}

void TaskHallSections::followOpenTaskSection()
{
    if (!oldIndexPath_ || !isProgressList(oldList_)) {
        return;
    }
    const int section = getCurrentSectionWithIndex(oldList_);
    if (section < 0 || section == oldIndexPath_->section()) {
        return;
    }
    // Only the section changes; rows inside a list keep their positions when other sections appear
    // or go.
    oldIndexPath_ = kit::IndexPath::indexPathForRowInSection(oldIndexPath_->row(), section);
    for (auto& path : insertRowsAry_) {
        path = kit::IndexPath::indexPathForRowInSection(path.row(), section);
    }
}

kit::RowChanges TaskHallSections::replaceStep(const kit::IndexPath& indexPath, const kit::Value& before,
                                                           const kit::Value& reviewed)
{
    const int list = getDataIndexWithSection(indexPath.section());
    const TaskHallRow* row = rowAt(indexPath);
    // The row is replaced only while it still shows `before`, so a stale update is ignored; only
    // that one row reloads.
    if (!row || row->kind() != TaskHallRow::Kind::Step || row->stepDictionary() != before) {
        return {};
    }
    progressList(list).rows[std::size_t(indexPath.row())] = TaskHallRow::step(reviewed);
    return {.reloads = {indexPath}};
}
