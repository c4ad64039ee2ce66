#include "UI/CollectionViewCell.h"

namespace kit {

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(const Rect& frame)
{
    return std::make_shared<CollectionViewCell>(Token{}, frame);
}

CollectionViewCell::CollectionViewCell(Token token, const Rect& frame)
    : View(token, frame), contentView_(View::create(bounds()))
{
    contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    contentView_->setBackgroundColor(Color::clear());
}

const std::shared_ptr<View>& CollectionViewCell::contentView()
{
    attachContentView();
    return contentView_;
}

void CollectionViewCell::attachContentView()
{
    // A view cannot take subviews while it is being constructed: the content
    // view joins the cell on its first use.
    if (!contentView_->superview()) {
        insertSubviewAt(contentView_, 0);
    }
}

}
