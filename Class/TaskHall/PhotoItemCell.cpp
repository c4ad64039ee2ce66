/*
 * Builds a cell of the screenshot grid: the constructor makes an image view filling the cell's
 * bounds that stretches with the cell, and the factory then adds it to the cell.
 */
#include "TaskHall/PhotoItemCell.h"

std::shared_ptr<PhotoItemCell> PhotoItemCell::initWithFrame(const kit::Rect& frame)
{
    auto cell = std::make_shared<PhotoItemCell>(Token{}, frame);
    cell->addSubview(cell->imgView_);
    return cell;
}

PhotoItemCell::PhotoItemCell(Token token, const kit::Rect& frame)
    : CollectionViewCell(token, frame), imgView_(kit::ImageView::create(kit::Rect{{}, frame.size}))
{
    imgView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
}
