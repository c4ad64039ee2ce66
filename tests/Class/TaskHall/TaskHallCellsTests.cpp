/*
 * Checks how TaskHallCells builds and sizes the hall's rows: step rows sized by their wrapped
 * text, install rows styled by an InstallButtonStyle, and NewJFQCell wall rows with two tiles
 * each. The fixture gives the cells an owner plus actions that record each tapped control's tag,
 * and a table to dequeue from. For the test's lifetime, the fetcher is swapped for one that
 * returns no bytes for any URL. Tests fill cells and fire their controls. One test renders the
 * screen to read a pixel of a wall row's line, and another checks that pictures are decoded ahead.
 */
#include "TaskHall/TaskHallCells.h"

#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Graphics/TextMeasurer.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Rendering/Renderer.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskHallSections.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Walls are named 墙0, 墙1 and so on, each with add_gold 100. Three walls fill two rows, and the
// second row has only a left tile.
kit::Value walls(int count)
{
    kit::Value list = kit::Value::list();
    for (int index = 0; index < count; ++index) {
        kit::Value wall = kit::Value::dictionary();
        wall.set("name", "墙" + std::to_string(index));
        wall.set("add_gold", 100);
        list.append(wall);
    }
    return list;
}

// The task hall's cells with actions that record the tags tapped, and a
// table to take reused cells from; wall icons are never fetched.
class TaskHallCellsTest : public testing::Test {
protected:
    TaskHallCellsTest()
    {
        SDWebCacheCategory::setFetcher([](const std::string&) { return std::optional<kit::Bytes>(); });
    }

    ~TaskHallCellsTest() override { SDWebCacheCategory::setFetcher({}); }

    kit::UITestEnvironment env;
    // The actions' target: releasing it in the install test checks that taps stop being reported
    // once the target is gone.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<int> installTaps;
    std::vector<int> wallTaps;
    // Declared after installTaps and wallTaps, so the vectors the lambdas push into are already
    // constructed.
    TaskHallCells cells{TaskHallCells::Actions{
        .target = owner,
        .installTapped = [this](kit::Control& sender) { installTaps.push_back(sender.tag()); },
        .wallTapped = [this](kit::Control& sender) { wallTaps.push_back(sender.tag()); },
    }};
    std::shared_ptr<kit::TableView> table = kit::TableView::create({0, 0, 320, 400});
};

TEST_F(TaskHallCellsTest, StepRowsAreAsHighAsTheirWrappedText)
{
    struct Case {
        const char* step;
        double width;
        double extra;
    };
    const std::string text = "打开应用并注册一个新的账号，然后完成新手引导，再回到这里领取奖励";
    const kit::Font font = kit::Font::systemFont(11);
    // Each case pairs a step number with the text width the test expects for it and any extra
    // height. For example, step "11" at width 244 expects the measured height + 12 + 5.
    for (const Case& row : {Case{"3", 244, 0}, Case{"12", 188, 0}, Case{"11", 244, 5}}) {
        SCOPED_TRACE(row.step);
        const double lines = kit::TextMeasurer::current()->sizeOfText(text, font, row.width).height;
        // Makes sure the text really wraps, so a wrong width would give a different height.
        EXPECT_GT(lines, font.lineHeight());
        EXPECT_DOUBLE_EQ(TaskHallCells::getCellHighWithStr(text, row.step), lines + 12 + row.extra);
    }
    // Empty text adds nothing to the 12-point padding.
    EXPECT_DOUBLE_EQ(TaskHallCells::getCellHighWithStr("", "1"), 12);

    EXPECT_EQ(TaskHallCells::heightOfTaskRow(TaskHallRow::install()), 58);
    EXPECT_EQ(TaskHallCells::heightOfTaskRow(TaskHallRow::group(nullptr)), 75);
    // A description row is 5 points shorter than a step row for step "0".
    EXPECT_DOUBLE_EQ(TaskHallCells::heightOfTaskRow(TaskHallRow::description(text)),
                     TaskHallCells::getCellHighWithStr(text, "0") - 5);
    EXPECT_EQ(TaskHallCells::getHeaderHeightWithIndex(TaskHallSections::kFeaturedList), 29);
    EXPECT_EQ(TaskHallCells::getHeaderHeightWithIndex(TaskHallSections::kWallList), 0);
    EXPECT_EQ(TaskHallCells::getHeaderHeightWithIndex(TaskHallSections::kFinishedList), 30);
    EXPECT_EQ(TaskHallCells::headerForList(TaskHallSections::kWallList), nullptr);
}

TEST_F(TaskHallCellsTest, WallRowsHoldTwoTilesTaggedInOrderAndOnlyTheLastRowCarriesTheLine)
{
    const kit::Value three = walls(3);
    auto first = std::dynamic_pointer_cast<NewJFQCell>(cells.wallCell(*table, three, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->leftButton()->tag(), 0);
    EXPECT_EQ(first->rightButton()->tag(), 1);
    EXPECT_EQ(first->rightNameLab()->text(), "墙1");
    // The view tagged 75001 is the row's bottom line. The first of two rows must not have it.
    EXPECT_EQ(first->contentView()->viewWithTag(75001), nullptr);

    auto last = std::dynamic_pointer_cast<NewJFQCell>(cells.wallCell(*table, three, 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->leftButton()->tag(), 2);
    EXPECT_TRUE(last->rightView()->isHidden());
    const auto line = last->contentView()->viewWithTag(75001);
    ASSERT_NE(line, nullptr);
    // The line lies along y 75 and is half a point high, so it sits at the bottom of a 76-point
    // row.
    EXPECT_EQ(line->frame(), (kit::Rect{0, 75, 320, 0.5}));

    // Filled again, a tile reports once.
    cells.initShowJiFenWallCell(*first, three, 0);
    first->rightButton()->sendActionsForControlEvents(kit::ControlEvents::TouchUpInside);
    last->leftButton()->sendActionsForControlEvents(kit::ControlEvents::TouchUpInside);
    EXPECT_EQ(wallTaps, (std::vector<int>{1, 2}));
}

TEST_F(TaskHallCellsTest, TheInstallRowTakesTheStyleAndReportsItsButtonOnce)
{
    const auto style = InstallButtonStyle::forTask(1, 5, 0, true);
    auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(
        cells.taskCell(*table, TaskHallRow::install(), TaskHallCells::RowPlace::Later, style));
    ASSERT_NE(cell, nullptr);
    // Asks for the install row again with the same style. The one tap below must still be recorded
    // once.
    cells.taskCell(*table, TaskHallRow::install(), TaskHallCells::RowPlace::Later, style);
    EXPECT_EQ(cell->installBtn()->currentTitle(), "签到 +5金豆");

    cell->installBtn()->sendActionsForControlEvents(kit::ControlEvents::TouchUpInside);
    EXPECT_EQ(installTaps.size(), 1u);

    // With the owner released, a further tap must leave the recorded count at one.
    owner.reset();
    cell->installBtn()->sendActionsForControlEvents(kit::ControlEvents::TouchUpInside);
    EXPECT_EQ(installTaps.size(), 1u);
}

TEST_F(TaskHallCellsTest, AStepUnderItsHeadRowShowsItsTextAndTheLastWallRowDrawsItsLine)
{
    kit::Value step = kit::Value::dictionary();
    step.set("Step", "1");
    step.set("State", 1);
    step.set("GiftBean", 50);
    step.set("Info", "下载并安装");
    auto stepCell = std::dynamic_pointer_cast<TaskAppSubCell>(cells.taskCell(
        *table, TaskHallRow::step(step), TaskHallCells::RowPlace::UnderHeadRow, InstallButtonStyle::forTask(0, 0, 0, false)));
    ASSERT_NE(stepCell, nullptr);
    EXPECT_EQ(stepCell->inforLab()->text(), "下载并安装");
    // AppCellId4 is the reuse identifier expected for a step row placed under its head row.
    EXPECT_EQ(stepCell->reuseIdentifier(), "AppCellId4");

    auto window = env.makeKeyWindow();
    auto wallRow = cells.wallCell(*table, walls(1), 0);
    wallRow->setFrame({0, 100, 320, 76});
    window->addSubview(wallRow);
    kit::Renderer renderer(kit::Screen::main());
    const auto picture = renderer.renderImage();
    const double scale = picture->scale();
    // Sampled at y 100 + 75.25, the middle of the half-point line in a row placed at y 100, and at
    // x 300, inside the line; both are scaled to the picture's pixels.
    EXPECT_EQ(picture->pixelAt(int(300 * scale), int((100 + 75.25) * scale)), kit::Color::rgb(200, 200, 200));
}

}

TEST_F(TaskHallCellsTest, AReusedWallRowShowsTheWallsOfItsNewPlace)
{
    const kit::Value three = walls(3);
    auto cell = std::dynamic_pointer_cast<NewJFQCell>(cells.wallCell(*table, three, 0));
    ASSERT_NE(cell, nullptr);

    // Row 1 of three walls: the left tile takes wall 2 and the right tile hides. Refilled from
    // four walls, the same cell shows wall 3 on the right.
    cells.initShowJiFenWallCell(*cell, three, 1);
    EXPECT_EQ(cell->leftButton()->tag(), 2);
    EXPECT_TRUE(cell->rightView()->isHidden());

    cells.initShowJiFenWallCell(*cell, walls(4), 1);
    EXPECT_FALSE(cell->rightView()->isHidden());
    EXPECT_EQ(cell->rightButton()->tag(), 3);
    EXPECT_EQ(cell->rightNameLab()->text(), "墙3");
}

TEST_F(TaskHallCellsTest, TheWallRowsPicturesAreDecodedBeforeTheFirstWallRowComesOn)
{
    // Lets work already queued finish before the image search paths change.
    env.runUntilIdle();
    const auto searchPaths = kit::Image::searchPaths();
    const double scale = kit::Screen::main().scale();
    kit::TemporaryDirectory pictures;
    // Copies each picture, at both scales, from the first search folder that holds it, then makes
    // the temporary folder the only place images are looked up.
    for (const char* name : {"appIcon.png", "appIcon@2x.png", "tipNumber.png", "tipNumber@2x.png"}) {
        for (const auto& folder : searchPaths) {
            if (std::filesystem::exists(folder / name)) {
                std::filesystem::copy_file(folder / name, pictures / name);
                break;
            }
        }
    }
    kit::Image::setSearchPaths({pictures.path()});

    // Creating the cells is what must decode the pictures. Pumping to idle lets that finish before
    // the files are deleted.
    TaskHallCells madeNow{TaskHallCells::Actions{}};
    env.runUntilIdle();
    std::filesystem::remove_all(pictures.path());

    // The files are gone: what is named now was decoded ahead.
    EXPECT_NE(kit::Image::named(TaskHallCells::kWallPlaceholderImage, scale), nullptr);
    EXPECT_NE(kit::Image::named(NewJFQCell::kBadgeImage, scale), nullptr);
    kit::Image::setSearchPaths(searchPaths);
}
