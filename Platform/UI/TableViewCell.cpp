/*
 * Builds one table row from three parts made in the constructor: a selection background, a content
 * view and a separator line. attachParts() adds them to the cell on its first use, which is the
 * first call to contentView(), textLabel(), imageView() or setSeparator(), the first layout, or
 * the move into a superview. Selected and highlighted state both drive the background's alpha
 * through updateSelectionBackground(), faded when animated. layoutSubviews() stretches the
 * background and content over the bounds, draws the separator along the bottom edge and places the
 * picture and text.
 */
#include "UI/TableViewCell.h"

#include "UI/Screen.h"

namespace kit {

std::shared_ptr<TableViewCell> TableViewCell::create(std::string reuseIdentifier)
{
    return std::make_shared<TableViewCell>(Token{}, std::move(reuseIdentifier));
}

// The cell starts as wide as the main screen and kDefaultHeight tall; the background and content
// view take those bounds, the separator no frame until layout.
TableViewCell::TableViewCell(Token token, std::string reuseIdentifier)
    : View(token, {0, 0, Screen::main().bounds().size.width, kDefaultHeight}),
      reuseIdentifier_(std::move(reuseIdentifier)),
      selectionBackground_(View::create(bounds())),
      contentView_(View::create(bounds())),
      separator_(View::create())
{
    setBackgroundColor(Color::white());
    selectionBackground_->setBackgroundColor(kSelectionColor);
    selectionBackground_->setAlpha(0);
    selectionBackground_->setUserInteractionEnabled(false);
    separator_->setUserInteractionEnabled(false);
    separator_->setHidden(true);
}

void TableViewCell::attachParts()
{
    // Views cannot take subviews while they are being constructed: the
    // parts join the cell on its first use.
    if (contentView_->superview()) {
        return;
    }
    // Indexes 0 and 1 keep the background behind the content even when subviews were added first;
    // the separator goes on top.
    insertSubviewAt(selectionBackground_, 0);
    insertSubviewAt(contentView_, 1);
    addSubview(separator_);
}

const std::shared_ptr<View>& TableViewCell::contentView()
{
    attachParts();
    return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel()
{
    attachParts();
    if (!textLabel_) {
        textLabel_ = Label::create();
        textLabel_->setFont(Font::systemFont(kTextFontSize));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    attachParts();
    if (!imageView_) {
        imageView_ = ImageView::create();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    selectionStyle_ = style;
    updateSelectionBackground(Animated::No);
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    // A null view is ignored and the current background stays.
    if (!view) {
        return;
    }
    // Only a cell whose parts are already attached swaps the view in place; otherwise
    // attachParts() later inserts whatever selectionBackground_ holds.
    const bool attached = contentView_->superview() != nullptr;
    if (attached) {
        selectionBackground_->removeFromSuperview();
    }
    selectionBackground_ = std::move(view);
    selectionBackground_->setUserInteractionEnabled(false);
    selectionBackground_->setFrame(bounds());
    if (attached) {
        insertSubviewAt(selectionBackground_, 0);
    }
    updateSelectionBackground(Animated::No);
}

void TableViewCell::setSelected(bool selected, Animated animated)
{
    selected_ = selected;
    updateSelectionBackground(animated);
}

void TableViewCell::setHighlighted(bool highlighted, Animated animated)
{
    highlighted_ = highlighted;
    updateSelectionBackground(animated);
}

void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, const Color& color, double leftInset)
{
    attachParts();
    separatorInset_ = leftInset;
    separator_->setBackgroundColor(color);
    separator_->setHidden(style == TableViewCellSeparatorStyle::None);
    setNeedsLayout();
}

void TableViewCell::layoutSubviews()
{
    attachParts();
    const Size size = bounds().size;
    selectionBackground_->setFrame({0, 0, size.width, size.height});
    contentView_->setFrame({0, 0, size.width, size.height});
    // One device pixel: on a scale-2 screen the line is 0.5 points, the last half point of the
    // row.
    const double line = 1 / Screen::main().scale();
    separator_->setFrame({separatorInset_, size.height - line, std::max(0.0, size.width - separatorInset_), line});
    // Keeps the line above subviews added after attaching.
    bringSubviewToFront(separator_);

    double textLeft = kContentMarginPoints;
    if (imageView_ && imageView_->image()) {
        const Size picture = imageView_->image()->size();
        imageView_->setFrame({kContentMarginPoints, (size.height - picture.height) / 2, picture.width, picture.height});
        // A 30-point-wide picture starts the text at 15 * 2 + 30 = 60 points.
        textLeft = kContentMarginPoints * 2 + picture.width;
    }
    if (textLabel_) {
        textLabel_->setFrame({textLeft, 0, std::max(0.0, size.width - textLeft - kContentMarginPoints), size.height});
    }
}

void TableViewCell::updateSelectionBackground(Animated animated)
{
    // Highlight and selection share this one background; either shows it.
    const bool shows = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    const double alpha = shows ? 1 : 0;
    if (animated == Animated::Yes) {
        const auto background = selectionBackground_;
        // The copied pointer keeps the animation on the background current at this call, even if
        // it is replaced before the fade ends.
        View::animate(kSelectionFadeSeconds, [background, alpha] { background->setAlpha(alpha); });
    } else {
        selectionBackground_->setAlpha(alpha);
    }
}

}
