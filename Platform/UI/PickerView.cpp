/*
 * Builds a wheel picker from its data source and delegate. Each component becomes a Column holding
 * a vertical ScrollView (the wheel) and one Label per row, and the first query or layout loads
 * them through loadIfNeeded. Rows sit kRowHeightPoints apart, and the content inset lets the first
 * and last rows scroll into the middle band marked by the two indicator lines. When a drag, a
 * deceleration or a tap ends, settle and turnTo scroll the wheel until the nearest row sits in the
 * band. commit then records that row and tells the delegate, but only if the row changed.
 */
#include "UI/PickerView.h"

#include "Graphics/Font.h"
#include "UI/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr Color kTitleColor = Color::black();
constexpr Color kIndicatorColor = Color::withWhite(0.75);
constexpr double kTitleInsetPoints = 2;

}

std::shared_ptr<PickerView> PickerView::create(const Rect& frame)
{
    // The requested height is replaced by kHeightPoints; only the frame's origin and width are
    // kept.
    auto picker = std::make_shared<PickerView>(Token{}, Rect{frame.origin.x, frame.origin.y, frame.width(),
                                                              kHeightPoints});
    picker->addSubview(picker->topLine_);
    picker->addSubview(picker->bottomLine_);
    return picker;
}

PickerView::PickerView(Token token, const Rect& frame)
    : View(token, frame), topLine_(View::create()), bottomLine_(View::create())
{
    setClipsToBounds(true);
    // The lines start hidden and ignore touches, so taps reach the wheels beneath them;
    // setShowsSelectionIndicator shows the lines.
    for (const auto& line : {topLine_, bottomLine_}) {
        line->setBackgroundColor(kIndicatorColor);
        line->setUserInteractionEnabled(false);
        line->setHidden(true);
    }
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    showsSelectionIndicator_ = shows;
    topLine_->setHidden(!shows);
    bottomLine_->setHidden(!shows);
}

int PickerView::numberOfComponents()
{
    loadIfNeeded();
    return static_cast<int>(columns_.size());
}

int PickerView::numberOfRowsInComponent(int component)
{
    loadIfNeeded();
    // An out-of-range component reports 0 rows, which also makes titleForRow, selectRow and
    // rectForRow ignore it.
    return isColumn(component) ? static_cast<int>(columns_[component].rows.size()) : 0;
}

int PickerView::selectedRowInComponent(int component)
{
    loadIfNeeded();
    return isColumn(component) ? columns_[component].selectedRow : -1;
}

std::string PickerView::titleForRow(int row, int component)
{
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return {};
    }
    return columns_[component].rows[row]->text();
}

void PickerView::selectRow(int row, int component, Animated animated)
{
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return;
    }
    Column& column = columns_[component];
    // Sets the selection directly and clears settling, so the scroll started here does not commit
    // when it ends and the delegate is not told of the change.
    column.selectedRow = row;
    column.settling = false;
    column.wheel->setContentOffset({0, offsetForRow(row)}, animated);
}

void PickerView::reloadAllComponents()
{
    loaded_ = true;
    loadColumns();
}

void PickerView::reloadComponent(int component)
{
    // Before the first load, reloading one component loads all of them instead.
    if (!loaded_) {
        loadIfNeeded();
        return;
    }
    if (isColumn(component)) {
        loadRows(component);
    }
}

std::shared_ptr<ScrollView> PickerView::columnView(int component)
{
    loadIfNeeded();
    return isColumn(component) ? columns_[component].wheel : nullptr;
}

Rect PickerView::rectForRow(int row, int component)
{
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return {};
    }
    layoutIfNeeded();
    const Column& column = columns_[component];
    // Runs any pending layout first so the row frames match the current bounds; the result is in
    // the picker's coordinates and moves as the wheel scrolls.
    return column.rows[row]->convertRectTo(column.rows[row]->bounds(), this);
}

void PickerView::layoutSubviews()
{
    loadIfNeeded();
    placeColumns();
    placeIndicator();
}

void PickerView::scrollViewDidEndDraggingWillDecelerate(ScrollView& scrollView, bool willDecelerate)
{
    // A drag that ends with no fling settles at once; one that will decelerate waits for
    // scrollViewDidEndDecelerating.
    if (Column* column = columnFor(scrollView); column && !willDecelerate) {
        settle(*column);
    }
}

void PickerView::scrollViewDidEndDecelerating(ScrollView& scrollView)
{
    if (Column* column = columnFor(scrollView)) {
        settle(*column);
    }
}

void PickerView::scrollViewDidEndScrollingAnimation(ScrollView& scrollView)
{
    // Only scrolls started by turnTo commit; when settling is false the scroll came from selectRow
    // or a reload.
    if (Column* column = columnFor(scrollView); column && column->settling) {
        column->settling = false;
        commit(*column, nearestRow(*column));
    }
}

void PickerView::loadIfNeeded()
{
    if (!loaded_) {
        loaded_ = true;
        loadColumns();
    }
}

void PickerView::loadColumns()
{
    // Removes the old wheels before asking the data source again; a missing source or a negative
    // count gives no columns.
    for (const auto& column : columns_) {
        column.wheel->removeFromSuperview();
    }
    columns_.clear();
    const auto source = dataSource();
    const int count = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    for (int component = 0; component < count; ++component) {
        Column column;
        column.wheel = makeWheel();
        // Inserting below topLine_ keeps the indicator lines drawn above every wheel.
        insertSubviewBelow(column.wheel, topLine_);
        columns_.push_back(std::move(column));
    }
    // Columns are framed before their rows load, so placeRows reads each wheel's final width.
    placeColumns();
    for (int component = 0; component < count; ++component) {
        loadRows(component);
    }
}

void PickerView::loadRows(int component)
{
    Column& column = columns_[component];
    for (const auto& row : column.rows) {
        row->removeFromSuperview();
    }
    column.rows.clear();
    const auto source = dataSource();
    const auto watcher = delegate();
    const int count = source ? std::max(0, source->pickerViewNumberOfRowsInComponent(*this, component)) : 0;
    for (int row = 0; row < count; ++row) {
        auto label = Label::create();
        label->setFont(Font::systemFont(kRowFontSize));
        label->setTextColor(kTitleColor);
        label->setTextAlignment(TextAlignment::Center);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(kMinimumTitleScale);
        label->setUserInteractionEnabled(false);
        label->setText(watcher ? watcher->pickerViewTitleForRowForComponent(*this, row, component) : std::string());
        column.wheel->addSubview(label);
        column.rows.push_back(std::move(label));
    }
    // A previous selection is clamped into the new rows, so row 7 becomes 4 when 5 rows remain; no
    // rows gives -1.
    column.selectedRow = count == 0 ? -1 : std::clamp(column.selectedRow, 0, count - 1);
    column.settling = false;
    placeRows(column);
    if (column.selectedRow >= 0) {
        column.wheel->setContentOffset({0, offsetForRow(column.selectedRow)}, Animated::No);
    }
}

std::shared_ptr<ScrollView> PickerView::makeWheel()
{
    auto wheel = ScrollView::create();
    wheel->setAlwaysBounceVertical(true);
    wheel->setShowsVerticalScrollIndicator(false);
    wheel->setShowsHorizontalScrollIndicator(false);
    wheel->setScrollsToTop(false);
    // The picker is each wheel's scroll delegate, which is how the drag and deceleration callbacks
    // below reach it.
    wheel->setDelegate(std::static_pointer_cast<PickerView>(shared_from_this()));
    auto tap = TapGestureRecognizer::create();
    // Weak captures keep the tap's action from owning the picker or the wheel.
    tap->addTarget(shared_from_this(), [picker = std::weak_ptr<View>(shared_from_this()),
                                        weakWheel = std::weak_ptr<ScrollView>(wheel)](GestureRecognizer& recognizer) {
        const auto self = std::static_pointer_cast<PickerView>(picker.lock());
        const auto tapped = weakWheel.lock();
        if (!self || !tapped) {
            return;
        }
        if (Column* column = self->columnFor(*tapped)) {
            const Point location = recognizer.locationInView(tapped.get());
            // The location is in the wheel's own coordinates, where the row frames are laid out,
            // so a y between 2 and 3 row heights falls in row 2.
            const int row = static_cast<int>(std::floor(location.y / kRowHeightPoints));
            if (row >= 0 && row < static_cast<int>(column->rows.size())) {
                self->turnTo(*column, row);
            }
        }
    });
    GestureRecognizer::addToView(tap, wheel);
    return wheel;
}

void PickerView::placeColumns()
{
    const auto count = static_cast<double>(columns_.size());
    if (count == 0) {
        return;
    }
    // Splits the width left after the side margins and gaps evenly among the columns; the max
    // below keeps a narrow picker from producing negative widths.
    const double width = (bounds().width() - 2 * kSideMarginPoints - (count - 1) * kColumnGapPoints) / count;
    const double inset = middleBandTop();
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        Column& column = columns_[index];
        const double x = kSideMarginPoints + static_cast<double>(index) * (width + kColumnGapPoints);
        const Rect frame{x, 0, std::max(0.0, width), bounds().height()};
        // Top and bottom insets of middleBandTop let row 0 and the last row scroll into the middle
        // band.
        const EdgeInsets insets{inset, 0, inset, 0};
        // Skips unchanged wheels, so a layout pass does not snap a wheel the user is scrolling
        // back to its selected row.
        if (column.wheel->frame() == frame && column.wheel->contentInset() == insets) {
            continue;
        }
        column.wheel->setFrame(frame);
        column.wheel->setContentInset(insets);
        placeRows(column);
        if (column.selectedRow >= 0) {
            column.wheel->setContentOffset({0, offsetForRow(column.selectedRow)}, Animated::No);
        }
    }
}

void PickerView::placeRows(Column& column)
{
    const double width = column.wheel->bounds().width();
    for (std::size_t row = 0; row < column.rows.size(); ++row) {
        column.rows[row]->setFrame({kTitleInsetPoints, static_cast<double>(row) * kRowHeightPoints,
                                    std::max(0.0, width - 2 * kTitleInsetPoints), kRowHeightPoints});
    }
    column.wheel->setContentSize({width, static_cast<double>(column.rows.size()) * kRowHeightPoints});
}

void PickerView::placeIndicator()
{
    const double top = middleBandTop();
    topLine_->setFrame({0, top, bounds().width(), kIndicatorLineWidth});
    bottomLine_->setFrame({0, top + kRowHeightPoints - kIndicatorLineWidth, bounds().width(), kIndicatorLineWidth});
}

double PickerView::middleBandTop() const
{
    return (bounds().height() - kRowHeightPoints) / 2;
}

double PickerView::offsetForRow(int row) const
{
    // Puts the row's top at the band's top; with a band top of 50 and a row height of 40, row 3
    // needs an offset of 3 × 40 − 50 = 70.
    return row * kRowHeightPoints - middleBandTop();
}

int PickerView::nearestRow(const Column& column) const
{
    if (column.rows.empty()) {
        return -1;
    }
    // Inverts offsetForRow and rounds, so a wheel stopped more than half a row past a row moves on
    // to the next; the clamp handles overscroll past either end.
    const double position = (column.wheel->contentOffset().y + middleBandTop()) / kRowHeightPoints;
    return std::clamp(static_cast<int>(std::lround(position)), 0, static_cast<int>(column.rows.size()) - 1);
}

PickerView::Column* PickerView::columnFor(const ScrollView& scrollView)
{
    const auto found = std::find_if(columns_.begin(), columns_.end(),
                                    [&](const Column& column) { return column.wheel.get() == &scrollView; });
    return found == columns_.end() ? nullptr : &*found;
}

int PickerView::indexOf(const Column& column) const
{
    // Valid only for a Column inside columns_; the pointer difference is its component index.
    return static_cast<int>(&column - columns_.data());
}

void PickerView::settle(Column& column)
{
    const int row = nearestRow(column);
    if (row < 0) {
        return;
    }
    turnTo(column, row);
}

void PickerView::turnTo(Column& column, int row)
{
    const Point target{0, offsetForRow(row)};
    // Within half a point the wheel snaps into place and commits now, rather than waiting for a
    // scroll animation to end.
    if (std::abs(column.wheel->contentOffset().y - target.y) < 0.5) {
        column.settling = false;
        column.wheel->setContentOffset(target);
        commit(column, row);
        return;
    }
    column.settling = true;
    column.wheel->setContentOffset(target, Animated::Yes);
}

void PickerView::commit(Column& column, int row)
{
    // Re-selecting the current row, or passing no row, leaves the delegate uncalled.
    if (row < 0 || row == column.selectedRow) {
        return;
    }
    column.selectedRow = row;
    const int component = indexOf(column);
    if (const auto watcher = delegate()) {
        watcher->pickerViewDidSelectRowInComponent(*this, row, component);
    }
}

bool PickerView::isColumn(int component) const
{
    return component >= 0 && component < static_cast<int>(columns_.size());
}

}
