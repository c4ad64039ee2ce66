/*
 * Carries out TaskHallDriver's steps. Each scroll or tap is followed by pumping the environment
 * until idle, so the next check sees a settled table. Rows are located through findRow: it tries
 * the rows on screen, then reveals every row section by section, then scrolls the match into view.
 * Head rows, the install row and wall tiles are each just a test on a cell's type and labels.
 * Problems come back as AssertionResults with a message, leaving the calling test to decide
 * whether to stop.
 */
#include "TaskHallDriver.h"

#include "Base/AppNotifications.h"
#include "Foundation/NotificationCenter.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

#include <utility>

namespace {

using kit::IndexPath;

// How far one drag moves the list, in screen points, and how long the
// finger then waits for the scroll to come to rest.
constexpr kit::Point kDragFrom{160, 450};
constexpr kit::Point kDragTo{160, 150};
constexpr double kScrollRestSeconds = 3;
// Far more drags than the longest list a test loads needs.
constexpr int kMostDrags = 10;
// How close to the end of the content the list counts as at its bottom.
constexpr double kBottomTolerancePoints = 1;

// A missing label counts as not showing the text, so a cell without that label simply doesn't
// match.
bool showsText(const std::shared_ptr<kit::Label>& label, const std::string& text)
{
    return label && label->text() == text;
}

}

TaskHallDriver::TaskHallDriver(kit::UITestEnvironment& env, kit::TouchDriver& touch,
                               std::shared_ptr<TaskViewController> screen)
    : env_(env), touch_(touch), screen_(std::move(screen))
{
}

::testing::AssertionResult TaskHallDriver::loadFirstList()
{
    // The login notification is what starts the first request, and waitUntilLoaded then waits for
    // it.
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kLoggedInNotification);
    return waitUntilLoaded();
}

::testing::AssertionResult TaskHallDriver::waitUntilLoaded()
{
    // Fails with a message if runUntil gives up while the screen is still requesting. Afterwards,
    // pumping to idle lets the table show the reply.
    if (!env_.runUntil([&] { return !screen_->isRequesting(); }))
        return ::testing::AssertionFailure() << "the task hall is still loading";
    env_.runUntilIdle();
    return ::testing::AssertionSuccess();
}

TaskTableView& TaskHallDriver::table() const
{
    return *screen_->tableView();
}

std::shared_ptr<kit::TableViewCell> TaskHallDriver::reveal(const IndexPath& path)
{
    // Paths past the last section or row return nullptr without ever being passed to the table.
    if (path.section() >= table().numberOfSections() || path.row() >= table().numberOfRowsInSection(path.section()))
        return nullptr;
    // Scrolls without animation and pumps to idle, so the row's cell exists when it is asked for
    // next.
    table().scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::None, kit::Animated::No);
    env_.runUntilIdle();
    return table().cellForRowAtIndexPath(path);
}

::testing::AssertionResult TaskHallDriver::tapRow(const IndexPath& path)
{
    const auto cell = reveal(path);
    if (!cell)
        return ::testing::AssertionFailure() << "no row at " << path.description();
    touch_.tap(cell);
    env_.runUntilIdle();
    return ::testing::AssertionSuccess();
}

std::optional<IndexPath> TaskHallDriver::headRowOf(const std::string& title)
{
    return findRow([&](const kit::TableViewCell& cell) {
        const auto* head = dynamic_cast<const TaskAppCell*>(&cell);
        return head && showsText(head->appNameLab(), title);
    });
}

std::string TaskHallDriver::titleOfHeadRow(const IndexPath& path)
{
    const auto head = std::dynamic_pointer_cast<TaskAppCell>(reveal(path));
    // Any other kind of row yields the placeholder text, so a failing check prints it instead of
    // dereferencing null.
    return head ? head->appNameLab()->text() : std::string("(no head row)");
}

::testing::AssertionResult TaskHallDriver::tapHeadRow(const std::string& title)
{
    const auto path = headRowOf(title);
    if (!path)
        return ::testing::AssertionFailure() << "no head row shows " << title;
    return tapRow(*path);
}

::testing::AssertionResult TaskHallDriver::openTask(const std::string& title)
{
    auto tapped = tapHeadRow(title);
    // Time is fast-forwarded only after a successful tap; the tap's result is returned either way.
    if (tapped)
        env_.fastForwardBy(kOpeningSeconds);
    return tapped;
}

std::optional<IndexPath> TaskHallDriver::installRow()
{
    return findRow([](const kit::TableViewCell& cell) {
        const auto* row = dynamic_cast<const TaskAppSubCell*>(&cell);
        // Only sub cells that have an install button match.
        return row && row->installBtn();
    });
}

std::shared_ptr<kit::Button> TaskHallDriver::installButton()
{
    const auto path = installRow();
    if (!path)
        return nullptr;
    // findRow has already scrolled this row into view, so the table can hand back its cell.
    return std::dynamic_pointer_cast<TaskAppSubCell>(table().cellForRowAtIndexPath(*path))->installBtn();
}

::testing::AssertionResult TaskHallDriver::tapInstall()
{
    const auto button = installButton();
    if (!button)
        return ::testing::AssertionFailure() << "no task is open, so no install button shows";
    tapButton(button);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TaskHallDriver::tapWallTile(const std::string& name)
{
    const auto path = findRow([&](const kit::TableViewCell& cell) {
        const auto* walls = dynamic_cast<const NewJFQCell*>(&cell);
        // A hidden right tile's label is ignored, so only a visible tile can match.
        return walls && (showsText(walls->leftNameLab(), name) ||
                         (!walls->rightView()->isHidden() && showsText(walls->rightNameLab(), name)));
    });
    if (!path)
        return ::testing::AssertionFailure() << "no wall tile shows " << name;
    const auto walls = std::dynamic_pointer_cast<NewJFQCell>(table().cellForRowAtIndexPath(*path));
    // If both tiles show the name, the left one is tapped.
    tapButton(showsText(walls->leftNameLab(), name) ? walls->leftButton() : walls->rightButton());
    return ::testing::AssertionSuccess();
}

void TaskHallDriver::scrollToTheBottom()
{
    for (int drag = 0; drag < kMostDrags; ++drag) {
        // The visible bottom is offset + height. For example, with a 400-point frame and 1000
        // points of content, offset 599 gives 999, which is within the 1-point tolerance, so
        // dragging stops.
        const double bottom = table().contentOffset().y + table().frame().size.height;
        // The check is skipped before the first drag, so at least one drag always happens, and at
        // most kMostDrags happen.
        if (drag > 0 && bottom >= table().contentSize().height - kBottomTolerancePoints)
            return;
        touch_.drag(kDragFrom, kDragTo);
        touch_.wait(kScrollRestSeconds);
    }
}

std::optional<IndexPath> TaskHallDriver::findRow(const CellTest& shows)
{
    // Rows already on screen are checked first, with no scrolling.
    auto found = findAmongVisibleRows(shows);
    if (!found)
        found = findByScrollingThroughAllRows(shows);
    if (found)
        reveal(*found);
    return found;
}

std::optional<IndexPath> TaskHallDriver::findAmongVisibleRows(const CellTest& shows)
{
    for (const auto& path : table().indexPathsForVisibleRows()) {
        const auto cell = table().cellForRowAtIndexPath(path);
        if (cell && shows(*cell))
            return path;
    }
    return std::nullopt;
}

std::optional<IndexPath> TaskHallDriver::findByScrollingThroughAllRows(const CellTest& shows)
{
    // Section and row counts are read again on each pass, so rows the table gains while scrolling
    // are visited too.
    for (int section = 0; section < table().numberOfSections(); ++section) {
        for (int row = 0; row < table().numberOfRowsInSection(section); ++row) {
            const IndexPath path = IndexPath::indexPathForRowInSection(row, section);
            const auto cell = reveal(path);
            if (cell && shows(*cell))
                return path;
        }
    }
    return std::nullopt;
}

void TaskHallDriver::tapButton(const std::shared_ptr<kit::Button>& button)
{
    // Pumps after the tap so its effects are shown before the caller checks.
    touch_.tap(button);
    env_.runUntilIdle();
}
