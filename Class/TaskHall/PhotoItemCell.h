#pragma once

#include "UI/CollectionViewCell.h"
#include "UI/ImageView.h"

#include <memory>

// One square of the screenshot picker's grid: a picture as large as the
// cell (the screenshot's thumbnail).
class PhotoItemCell : public kit::CollectionViewCell {
public:
    static std::shared_ptr<PhotoItemCell> initWithFrame(const kit::Rect& frame);

    PhotoItemCell(Token token, const kit::Rect& frame);

    const std::shared_ptr<kit::ImageView>& imgView() const { return imgView_; }

private:
    std::shared_ptr<kit::ImageView> imgView_;
};
