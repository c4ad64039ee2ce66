#pragma once

#include "Foundation/Value.h"
#include "TaskHall/TaskHallRow.h"
#include "UI/Button.h"
#include "UI/Control.h"
#include "UI/ImageView.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class Guise;
class InstallButtonStyle;
class NewJFQCell;

// Makes and fills the rows of the task hall's table and tells their
// heights: a featured card (80 points), a row of two offer-wall tiles (75;
// the section's last row carries a thin line beneath the walls), a task's
// head row (75), its steps and its description (as high as their wrapped
// text), and its install row (58). Cells are taken from the table's reuse
// queue by kind, so a reused cell is filled afresh.
//
// The buttons of the rows report to the owner's actions: the install row's
// button (once per cell, however often it is filled) and each wall tile,
// whose tag is its wall's place in the list. The actions run while their
// target lives; the cells hold it weakly. Main thread only.
//
// Made, it has the wall rows' own pictures decoded on a worker, so that no
// wall row decodes a picture in the frame it first shows in.
class TaskHallCells {
public:
    static constexpr double kFeaturedHeaderHeight = 29;
    static constexpr double kTaskHeaderHeight = 30;
    static constexpr double kFeaturedRowHeight = 80;
    static constexpr double kWallRowHeight = 75;
    static constexpr double kHeadRowHeight = 75;
    static constexpr double kInstallRowHeight = 58;
    static constexpr double kWallLineHeight = 0.5;
    static constexpr double kStepFontSize = 11;
    static constexpr double kStepTextMargin = 76;
    static constexpr double kScreenshotBadgeWidth = 56;
    static constexpr double kStepPadding = 12;
    static constexpr double kBlankStepExtra = 5;
    static constexpr double kDescriptionShortening = 5;
    static constexpr const char* kWallPlaceholderImage = "appIcon.png";
    static constexpr const char* kInstallAction = "jumpToAppStoreAction:";
    static constexpr const char* kWallAction = "showTipAction";

    struct Actions {
        std::weak_ptr<const void> target;
        kit::Control::Handler installTapped;
        kit::Control::Handler wallTapped;
    };

    // Where a task's row lies in its section, which decides its separator.
    enum class RowPlace { First, UnderHeadRow, Later };

    explicit TaskHallCells(Actions actions);

    // The header of a list's section; nothing for the walls.
    static double getHeaderHeightWithIndex(int index);
    static std::shared_ptr<kit::View> headerForList(int index);
    // A step's height: its text wrapped beside the bean label (narrower
    // beside a screenshot badge), plus padding; a blank step ("11") is a
    // little taller.
    static double getCellHighWithStr(const std::string& text, const std::string& step);
    static double heightOfTaskRow(const TaskHallRow& row);

    std::shared_ptr<kit::TableViewCell> featuredCell(kit::TableView& tableView, const Guise* card) const;
    // Wall row `row` of `walls`.
    std::shared_ptr<kit::TableViewCell> wallCell(kit::TableView& tableView, const kit::Value& walls, int row) const;
    // Fills wall row `row` of `cell` from `walls`: the left tile, and the
    // right one unless it is the odd wall out.
    void initShowJiFenWallCell(NewJFQCell& cell, const kit::Value& walls, int row) const;
    // A task's row; the install row's button takes `installStyle`.
    std::shared_ptr<kit::TableViewCell> taskCell(kit::TableView& tableView, const TaskHallRow& row, RowPlace place,
                                                 const InstallButtonStyle& installStyle) const;

private:
    static void decodeWallPicturesAhead();
    void showWallTile(kit::ImageView& icon, kit::Button& button, const std::optional<std::string>& iconAddress,
                      int place) const;
    void addAction(kit::Control& control, const char* name, const kit::Control::Handler& handler) const;

    Actions actions_;
};
