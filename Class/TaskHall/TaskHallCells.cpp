/*
 * Dequeues, builds and fills the task hall's table cells and computes their heights.
 * TaskHallSections indices choose section headers, TaskHallRow kinds choose task rows, and wall
 * rows pair offers two by two from a kit::Value list. Each cell kind has its own reuse identifier
 * and is created on a miss with the layout options fixed for that identifier, so a dequeued cell
 * already has the layout its identifier implies. Button taps are wired to the Actions given at
 * construction, whose target is held weakly.
 */
#include "TaskHall/TaskHallCells.h"

#include "Foundation/Dispatch.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Graphics/TextMeasurer.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/GarnishedCell.h"
#include "TaskHall/Guise.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/JFQClass.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/TBFootView.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskHallSections.h"
#include "UI/Screen.h"

namespace {

constexpr kit::Color kWallLineColor = kit::Color::rgb(200, 200, 200);
// Lets a reused wall cell find the separator line it was given on an earlier use.
constexpr int kWallLineTag = 75001;
// Step numbers above this, read as integers through kit::Value, are screenshot steps whose text is
// measured narrower to leave room for the badge.
constexpr int kScreenshotFirstStep = 10;
constexpr const char* kBlankStep = "11";
constexpr const char* kFeaturedHeader = "最热门任务";
constexpr const char* kNotJoinedHeader = "未参与";
constexpr const char* kJoinedHeader = "已参与";
constexpr const char* kFinishedHeader = "已完成";

// The reuse identifiers of the app-task rows.
constexpr const char* kFirstHeadRowId = "AppCellId1";
constexpr const char* kHeadRowId = "AppCellId2";
constexpr const char* kLaterStepId = "AppCellId3";
constexpr const char* kFirstStepId = "AppCellId4";
constexpr const char* kDescriptionId = "AppCellId5";
constexpr const char* kInstallId = "AppCellId6";
// Blank steps need identifiers of their own because the top margin is fixed when a sub-cell is
// built.
constexpr const char* kFirstBlankStepId = "AppCellId7";
constexpr const char* kLaterBlankStepId = "AppCellId8";
constexpr const char* kWallCellId = "JiFenCell";

// Returns a queued cell for `identifier` or makes one with the given options. A queued cell keeps
// the options it was made with, so the options passed here count only on a miss, and each
// identifier must always come with the same options. A queued cell of another type casts to null
// and a new one is made.
std::shared_ptr<TaskAppSubCell> subCell(kit::TableView& tableView, const char* identifier,
                                        TaskAppSubCell::SeparatedLine line, TaskAppSubCell::BeanLabel bean,
                                        TaskAppSubCell::InstallButton button, TaskAppSubCell::TopMargin margin)
{
    auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    return cell ? cell : TaskAppSubCell::create(identifier, line, bean, button, margin);
}

std::shared_ptr<kit::TableViewCell> headRowCell(kit::TableView& tableView, const GameGroup& task,
                                                TaskHallCells::RowPlace place)
{
    // Only a section's first head row is built without a separator line.
    const bool first = place == TaskHallCells::RowPlace::First;
    const char* identifier = first ? kFirstHeadRowId : kHeadRowId;
    auto cell = std::dynamic_pointer_cast<TaskAppCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = TaskAppCell::create(identifier, first ? TaskAppCell::SeparatedLine::No : TaskAppCell::SeparatedLine::Yes,
                                   TaskHallCells::kHeadRowHeight);
    }
    cell->setHeadViewByAppGroup(task);
    return cell;
}

std::shared_ptr<kit::TableViewCell> stepCell(kit::TableView& tableView, const kit::Value& step,
                                             TaskHallCells::RowPlace place)
{
    // The blank test compares text, so only exactly "11" counts; "011" would not.
    const bool blank = step["Step"].stringValue() == kBlankStep;
    const bool underHead = place == TaskHallCells::RowPlace::UnderHeadRow;
    // Four identifiers cover place × blankness: a blank step under the head row uses AppCellId7,
    // with separator and top margin; a plain later step uses AppCellId3, with neither.
    const char* identifier =
        underHead ? (blank ? kFirstBlankStepId : kFirstStepId) : (blank ? kLaterBlankStepId : kLaterStepId);
    auto cell = subCell(tableView, identifier,
                        underHead ? TaskAppSubCell::SeparatedLine::Shown : TaskAppSubCell::SeparatedLine::Hidden,
                        TaskAppSubCell::BeanLabel::Shown, TaskAppSubCell::InstallButton::Absent,
                        blank ? TaskAppSubCell::TopMargin::Blank : TaskAppSubCell::TopMargin::None);
    // Info1 is the screenshot text; when it is not empty, the cell treats the row as a screenshot
    // step.
    cell->setTaskAppSubCellWithBeanNum(step["GiftBean"].intValue(), step["Info"].stringValue(),
                                       step["State"].intValue(), step["Info1"].stringValue());
    return cell;
}

std::shared_ptr<kit::TableViewCell> descriptionCell(kit::TableView& tableView, const std::string& text)
{
    auto cell = subCell(tableView, kDescriptionId, TaskAppSubCell::SeparatedLine::Hidden,
                        TaskAppSubCell::BeanLabel::Hidden, TaskAppSubCell::InstallButton::Absent,
                        TaskAppSubCell::TopMargin::None);
    cell->setTaskAppSubCellWithDescription(text);
    return cell;
}

// Buttons in app-task rows react at once.
void letButtonsReactAtOnce(kit::TableViewCell& cell)
{
    // Stops at the first scroll view among the cell's direct subviews; a cell without one is left
    // as it is.
    for (const auto& child : cell.subviews()) {
        if (const auto scroll = std::dynamic_pointer_cast<kit::ScrollView>(child)) {
            scroll->setDelaysContentTouches(false);
            return;
        }
    }
}

}

TaskHallCells::TaskHallCells(Actions actions) : actions_(std::move(actions))
{
    // Runs from the constructor, so decoding starts as soon as the hall exists, before any wall
    // row is asked for.
    decodeWallPicturesAhead();
}

// The wall rows' own pictures (the tiles' placeholder and the badge) are
// decoded on a worker into the named pictures' cache when the hall is made,
// so that the first wall row to come on screen, in the middle of a fling,
// does not decode them in its frame.
void TaskHallCells::decodeWallPicturesAhead()
{
    // The scale is read before dispatching and captured, so the worker block only calls
    // kit::Image::named.
    const double scale = kit::Screen::main().scale();
    kit::dispatch::global([scale] {
        // The returned images are dropped; what matters is the cache entry, which later lookups
        // with the same name and scale find.
        kit::Image::named(kWallPlaceholderImage, scale);
        kit::Image::named(NewJFQCell::kBadgeImage, scale);
    });
}

// --- Headers and heights --------------------------------------------------------------

double TaskHallCells::getHeaderHeightWithIndex(int index)
{
    switch (index) {
    case TaskHallSections::kFeaturedList:
        return kFeaturedHeaderHeight;
    case TaskHallSections::kNotJoinedList:
    case TaskHallSections::kJoinedList:
    case TaskHallSections::kFinishedList:
        return kTaskHeaderHeight;
    // Any other index gets no header height, matching the null header below.
    default:
        return 0;
    }
}

std::shared_ptr<kit::View> TaskHallCells::headerForList(int index)
{
    const char* title = nullptr;
    switch (index) {
    case TaskHallSections::kFeaturedList:
        title = kFeaturedHeader;
        break;
    case TaskHallSections::kNotJoinedList:
        title = kNotJoinedHeader;
        break;
    case TaskHallSections::kJoinedList:
        title = kJoinedHeader;
        break;
    case TaskHallSections::kFinishedList:
        title = kFinishedHeader;
        break;
    default:
        return nullptr;
    }
    // The header is built without a reuse identifier, so none is ever
    // handed out again: each section gets a new one.
    auto header = TBFootView::create({0, 0, ScreenMetrics::screenWidth(), kTaskHeaderHeight}, "");
    header->titleLab()->setText(title);
    return header;
}

double TaskHallCells::getCellHighWithStr(const std::string& text, const std::string& step)
{
    const kit::Font font = kit::Font::systemFont(kStepFontSize);
    // On a 320-point screen the text gets 320 - 76 = 244 points, or 188 beside a screenshot badge.
    double width = ScreenMetrics::screenWidth() - kStepTextMargin;
    // The step string is parsed as a number, so "12" is a screenshot step and "10" is not. Step
    // "11" is above the threshold too, so it is both measured narrower and given the blank extra.
    if (kit::Value(step).intValue() > kScreenshotFirstStep) {
        width -= kScreenshotBadgeWidth;
    }
    // Empty text measures as zero, so such a row is just the padding: 12 points, or 17 for step
    // "11".
    const double textHeight = text.empty() ? 0 : kit::TextMeasurer::current()->sizeOfText(text, font, width).height;
    // A 30-point-high text for step "11" gives 30 + 12 + 5 = 47.
    return textHeight + kStepPadding + (step == kBlankStep ? kBlankStepExtra : 0);
}

double TaskHallCells::heightOfTaskRow(const TaskHallRow& row)
{
    switch (row.kind()) {
    case TaskHallRow::Kind::Group:
        return kHeadRowHeight;
    case TaskHallRow::Kind::Step:
        // Height uses the same Info and Step fields that stepCell later fills the cell from.
        return getCellHighWithStr(row.stepDictionary()["Info"].stringValue(),
                                  row.stepDictionary()["Step"].stringValue());
    case TaskHallRow::Kind::Description:
        // A description is measured as step "0": full width and no blank extra, then 5 points
        // less. Empty text gives 12 - 5 = 7.
        return getCellHighWithStr(row.descriptionText(), "0") - kDescriptionShortening;
    case TaskHallRow::Kind::Install:
        return kInstallRowHeight;
    }
    // Reached only for a kind value outside the enumeration.
    return 0;
}

// --- Cells ---------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> TaskHallCells::featuredCell(kit::TableView& tableView, const Guise* card) const
{
    // A queued cell of another type casts to null and a new GarnishedCell is made.
    auto cell = std::dynamic_pointer_cast<GarnishedCell>(
        tableView.dequeueReusableCellWithIdentifier(GarnishedCell::kReuseIdentifier));
    if (!cell) {
        cell = GarnishedCell::create();
    }
    // With a null card, a dequeued cell keeps what it showed on its last use, and a new one stays
    // unfilled.
    if (card) {
        cell->showGarnishContent(*card);
    }
    return cell;
}

std::shared_ptr<kit::TableViewCell> TaskHallCells::wallCell(kit::TableView& tableView, const kit::Value& walls,
                                                            int row) const
{
    auto cell = std::dynamic_pointer_cast<NewJFQCell>(tableView.dequeueReusableCellWithIdentifier(kWallCellId));
    if (!cell) {
        cell = NewJFQCell::create(kWallCellId);
    }
    initShowJiFenWallCell(*cell, walls, row);
    // Only the section's last row carries the line beneath the walls.
    const int count = int(walls.size());
    // Index of the final pair, ceil(count / 2) - 1: 5 walls give rows 0 to 2 and lastRow 2; 4
    // walls give lastRow 1; no walls give -1, so no row carries the line.
    const int lastRow = count / 2 + count % 2 - 1;
    const auto& content = cell->contentView();
    // Found by tag, so a reused cell never gains a second line, and a row that is no longer last
    // drops the one it kept.
    auto line = content->viewWithTag(kWallLineTag);
    if (row == lastRow) {
        if (!line) {
            // Placed at y = kWallRowHeight, the row's bottom edge.
            line = kit::View::create({0, kWallRowHeight, ScreenMetrics::screenWidth(), kWallLineHeight});
            line->setBackgroundColor(kWallLineColor);
            line->setTag(kWallLineTag);
            content->addSubview(line);
        }
    } else if (line) {
        line->removeFromSuperview();
    }
    return cell;
}

void TaskHallCells::initShowJiFenWallCell(NewJFQCell& cell, const kit::Value& walls, int row) const
{
    // Row r shows walls 2r and 2r + 1: row 2 shows walls 4 and 5.
    const int leftWall = 2 * row;
    const int rightWall = leftWall + 1;
    const int count = int(walls.size());
    // The right tile is missing only on an odd count's last row: with 5 walls, row 2 has 5 % 2 ==
    // 1 and 2 >= 2, so only wall 4 shows.
    const bool hasRightWall = !(count % 2 == 1 && row >= count / 2);
    // Both walls are set before the cell is filled, so that its labels are
    // measured once, with what they show, when the row first comes on.
    cell.setLeftJFQ(JFQClass::initWithDictionary(walls[leftWall]));
    if (hasRightWall) {
        cell.setRightJFQ(JFQClass::initWithDictionary(walls[rightWall]));
    }
    cell.setIsDouble(hasRightWall);
    cell.loadWithCellContent();
    // Pictures and tags are set after loadWithCellContent has laid the cell out.
    showWallTile(*cell.leftImage(), *cell.leftButton(), cell.leftJFQ()->icon(), leftWall);
    if (hasRightWall) {
        showWallTile(*cell.rightImage(), *cell.rightButton(), cell.rightJFQ()->icon(), rightWall);
    }
}

void TaskHallCells::showWallTile(kit::ImageView& icon, kit::Button& button,
                                 const std::optional<std::string>& iconAddress, int place) const
{
    // A missing icon address is passed as an empty string; the placeholder is the picture decoded
    // ahead at construction.
    SDWebCacheCategory::setImageWithURL(icon, iconAddress.value_or(""), SDWebCacheCategory::RefreshCache::No,
                                        SDWebCacheCategory::NeedSetViewContentMode::No,
                                        SDWebCacheCategory::NeedBgColor::No,
                                        kit::Image::named(kWallPlaceholderImage, kit::Screen::main().scale()));
    button.setTag(place);
    // Runs on every fill, so a reused tile's button is handed the same wall action each time.
    addAction(button, kWallAction, actions_.wallTapped);
}

std::shared_ptr<kit::TableViewCell> TaskHallCells::taskCell(kit::TableView& tableView, const TaskHallRow& row,
                                                            RowPlace place,
                                                            const InstallButtonStyle& installStyle) const
{
    // Each enumerated kind sets `made` before the touch-delay change below.
    std::shared_ptr<kit::TableViewCell> made;
    switch (row.kind()) {
    case TaskHallRow::Kind::Group:
        made = headRowCell(tableView, *row.gameGroup(), place);
        break;
    case TaskHallRow::Kind::Install: {
        auto cell = subCell(tableView, kInstallId, TaskAppSubCell::SeparatedLine::Hidden,
                            TaskAppSubCell::BeanLabel::Hidden, TaskAppSubCell::InstallButton::Present,
                            TaskAppSubCell::TopMargin::None);
        // The style is applied on every fill, so a reused install cell takes the style passed in
        // this time.
        addAction(*cell->installBtn(), kInstallAction, actions_.installTapped);
        installStyle.applyTo(*cell->installBtn());
        made = cell;
        break;
    }
    case TaskHallRow::Kind::Step:
        made = stepCell(tableView, row.stepDictionary(), place);
        break;
    case TaskHallRow::Kind::Description:
        made = descriptionCell(tableView, row.descriptionText());
        break;
    }
    letButtonsReactAtOnce(*made);
    return made;
}

void TaskHallCells::addAction(kit::Control& control, const char* name, const kit::Control::Handler& handler) const
{
    // A reused cell already carries the action; it is given it once.
    if (const auto target = actions_.target.lock()) {
        control.addTarget(target, name, kit::ControlEvents::TouchUpInside, handler);
    }
}
