#pragma once

#include "UI/IndexPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TaskTableView;
class TaskViewController;

namespace kit {
class Button;
class TableViewCell;
class TouchDriver;
class UITestEnvironment;
}

// A person's hands on the task hall in a screen test. Rows are found by what
// they show (a task's head row by the task's name, a wall tile by the wall's
// name, the open task's install row by its button), scrolled to as a person
// scrolls, and tapped with the test's finger; every wait pumps the test's
// virtual time, so nothing depends on how fast the machine is.
//
//   TaskHallDriver hall{env, touch, screen};
//   ASSERT_TRUE(hall.loadFirstList());
//   ASSERT_TRUE(hall.openTask("应用7"));
//   ASSERT_TRUE(hall.tapInstall());
//
// The driver holds the screen it drives; the environment and the finger are
// the test's and outlive it.
class TaskHallDriver {
public:
    // Longer than the first opening's delay and the scroll that reveals an
    // opened task's rows.
    static constexpr double kOpeningSeconds = 0.5;

    TaskHallDriver(kit::UITestEnvironment& env, kit::TouchDriver& touch, std::shared_ptr<TaskViewController> screen);

    // Posts the login that makes the hall ask for its first list, and waits
    // until the hall shows what came.
    [[nodiscard]] ::testing::AssertionResult loadFirstList();
    // Pumps until the hall has shown everything it asked for.
    [[nodiscard]] ::testing::AssertionResult waitUntilLoaded();

    TaskTableView& table() const;
    // Scrolls the row at `path` into view; its cell, or nullptr when the
    // table has no such row.
    std::shared_ptr<kit::TableViewCell> reveal(const kit::IndexPath& path);
    [[nodiscard]] ::testing::AssertionResult tapRow(const kit::IndexPath& path);

    // The head row of the task named `title`, scrolled into view; nothing
    // when no head row shows that name.
    std::optional<kit::IndexPath> headRowOf(const std::string& title);
    // The task name the row at `path` shows, "(no head row)" for a row of
    // another kind.
    std::string titleOfHeadRow(const kit::IndexPath& path);
    [[nodiscard]] ::testing::AssertionResult tapHeadRow(const std::string& title);
    // Taps the task's head row and lets the opening's delay pass.
    [[nodiscard]] ::testing::AssertionResult openTask(const std::string& title);

    // The open task's install row, scrolled into view; nothing while no
    // task is open.
    std::optional<kit::IndexPath> installRow();
    // Its button; nullptr while no task is open.
    std::shared_ptr<kit::Button> installButton();
    [[nodiscard]] ::testing::AssertionResult tapInstall();

    // Taps the tile of the offer wall named `name`.
    [[nodiscard]] ::testing::AssertionResult tapWallTile(const std::string& name);

    // Drags the list up until a scroll comes to rest at its end, where the
    // hall asks for its next page.
    void scrollToTheBottom();

private:
    using CellTest = std::function<bool(const kit::TableViewCell&)>;

    // The first row whose cell passes `shows`, looking at the rows on
    // screen first and then at every row in turn; scrolled into view.
    std::optional<kit::IndexPath> findRow(const CellTest& shows);
    std::optional<kit::IndexPath> findAmongVisibleRows(const CellTest& shows);
    std::optional<kit::IndexPath> findByScrollingThroughAllRows(const CellTest& shows);
    void tapButton(const std::shared_ptr<kit::Button>& button);

    kit::UITestEnvironment& env_;
    kit::TouchDriver& touch_;
    std::shared_ptr<TaskViewController> screen_;
};
