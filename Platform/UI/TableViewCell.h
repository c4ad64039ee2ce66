#pragma once

#include "UI/Animated.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <memory>
#include <string>

// One row of a TableView. What a row shows goes into contentView(): the
// cell's own textLabel() and imageView() (made on first use, the picture at
// its own size 15 points from the left edge, the text after it), or views a
// subclass adds. Behind the content lies the selection background, which
// shows while the cell is highlighted (the finger is on it) or selected,
// unless the selection style is None; at the bottom edge the table's
// separator line.
//
// A table keeps the cells of the rows on screen and puts a cell that
// scrolls off into a pool under its reuse identifier (a cell with an empty
// identifier is dropped); the data source takes one out again with
// TableView::dequeueReusableCellWithIdentifier(), which hands it out
// unhighlighted, unselected and opaque, after calling prepareForReuse()
// (ReusableCellPool). Subclasses pass the Token to the constructor and may
// override prepareForReuse(), setSelected() and setHighlighted().
namespace kit {

enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellSeparatorStyle { None, SingleLine };
// The only accessory this kit draws is none; others arrive with a screen
// that shows one.
enum class TableViewCellAccessoryType { None };

class TableViewCell : public View {
public:
    static constexpr double kDefaultHeight = 44;
    static constexpr double kContentMarginPoints = 15;
    static constexpr double kTextFontSize = 18;
    static constexpr double kSelectionFadeSeconds = 0.3;
    static constexpr Color kSelectionColor = Color::rgb(217, 217, 217);

    static std::shared_ptr<TableViewCell> create(std::string reuseIdentifier);

    TableViewCell(Token, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView();
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type) { accessoryType_ = type; }

    // The view behind the content while the cell is highlighted or selected:
    // by default a plain view of kSelectionColor. A new one takes the old
    // one's place at once; nothing keeps the default.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectionBackground_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, Animated animated = Animated::No);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, Animated animated = Animated::No);

    // Puts the cell back to a clean state before the table hands it out again.
    virtual void prepareForReuse() {}

    // Set by the table before the cell shows.
    void setSeparator(TableViewCellSeparatorStyle style, const Color& color, double leftInset);

    void layoutSubviews() override;

    void didMoveToSuperview() override { attachParts(); }

private:
    void attachParts();
    void updateSelectionBackground(Animated animated);

    std::string reuseIdentifier_;
    std::shared_ptr<View> selectionBackground_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    double separatorInset_ = 0;
    bool selected_ = false;
    bool highlighted_ = false;
};

}
