#pragma once

#include "UI/Animated.h"
#include "UI/Label.h"
#include "UI/PickerViewDataSource.h"
#include "UI/PickerViewDelegate.h"
#include "UI/ScrollView.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

#include <memory>
#include <string>
#include <vector>

// A spinning-wheel chooser: side by side columns ("components") of rows, each
// column a wheel that the finger turns and that comes to rest with one row in
// the middle band, its selected row. The data source says how many columns
// and rows there are, the delegate gives the rows' titles and hears of each
// row the user settles on.
//
// As the platform's picker of its time, it is always kHeightPoints high:
// create() keeps the frame's origin and width and takes that height. The
// columns share the width less the side margins and the gaps between them;
// rows are kRowHeightPoints high with their titles centred (shrunk to fit a
// narrow column). The selection indicator, when shown, is a pair of lines
// around the middle band.
//
// Turning a wheel: a drag moves the column like any scroll view and the
// column glides on after a fling; when it comes to rest, it eases onto the
// nearest row, and that row becomes the selected one. A tap on a row above
// or below the band turns the wheel to it. Either way the delegate hears
// pickerViewDidSelectRowInComponent once the wheel stands still, and only
// when the row changed. selectRow() from code moves the wheel (animated or
// at once) and is not reported.
//
// The picker loads its columns on its first layout or selection, and again
// at reloadAllComponents(); reloadComponent() loads one column, keeping its
// selected row where it still exists (else the last row). A column without
// rows has no selected row (-1). Main thread only.
namespace kit {

class PickerView : public View, public ScrollViewDelegate {
public:
    static constexpr double kHeightPoints = 216;
    static constexpr double kRowHeightPoints = 32;
    static constexpr double kRowFontSize = 20;
    static constexpr double kMinimumTitleScale = 0.5;
    static constexpr double kSideMarginPoints = 8;
    static constexpr double kColumnGapPoints = 4;
    static constexpr double kIndicatorLineWidth = 0.5;

    static std::shared_ptr<PickerView> create(const Rect& frame = {});

    PickerView(Token token, const Rect& frame);

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    // -1 when the column has no rows or does not exist.
    int selectedRowInComponent(int component);
    // The title the row shows; empty outside the column.
    std::string titleForRow(int row, int component);
    void selectRow(int row, int component, Animated animated);

    void reloadAllComponents();
    void reloadComponent(int component);

    // The wheel of a column (nullptr outside the columns), and where a row
    // stands now in the picker's coordinates, for a finger to find.
    std::shared_ptr<ScrollView> columnView(int component);
    Rect rectForRow(int row, int component);

    void layoutSubviews() override;

    // ScrollViewDelegate, for the columns.
    void scrollViewDidEndDraggingWillDecelerate(ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) override;

private:
    struct Column {
        std::shared_ptr<ScrollView> wheel;
        std::vector<std::shared_ptr<Label>> rows;
        int selectedRow = -1;
        // The wheel eases onto a row the user chose, to be reported when it stands.
        bool settling = false;
    };

    void loadIfNeeded();
    void loadColumns();
    void loadRows(int component);
    std::shared_ptr<ScrollView> makeWheel();
    void placeColumns();
    void placeRows(Column& column);
    void placeIndicator();
    double middleBandTop() const;
    double offsetForRow(int row) const;
    int nearestRow(const Column& column) const;
    Column* columnFor(const ScrollView& scrollView);
    int indexOf(const Column& column) const;
    void settle(Column& column);
    void turnTo(Column& column, int row);
    void commit(Column& column, int row);
    bool isColumn(int component) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    bool loaded_ = false;
    std::vector<Column> columns_;
    std::shared_ptr<View> topLine_;
    std::shared_ptr<View> bottomLine_;
};

}
