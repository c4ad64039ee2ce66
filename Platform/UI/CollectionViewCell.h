#pragma once

#include "UI/View.h"

#include <memory>
#include <string>

// One item of a CollectionView. What an item shows goes into contentView(),
// which covers the cell; subclasses add their views there when they are made.
// The cell is highlighted while a finger rests on it; subclasses may show it
// by overriding setHighlighted().
//
// A collection view keeps the cells of the items on screen and puts a cell
// that scrolls off into a pool under its reuse identifier;
// CollectionView::dequeueReusableCellWithReuseIdentifier() takes one out
// again, unhighlighted and opaque, after calling prepareForReuse()
// (ReusableCellPool), or makes a new one with the maker registered for the
// identifier. Subclasses pass the Token on.
namespace kit {

class CollectionViewCell : public View {
public:
    static std::shared_ptr<CollectionViewCell> create(const Rect& frame = {});

    CollectionViewCell(Token, const Rect& frame);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Set by the collection view when it makes the cell.
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    const std::shared_ptr<View>& contentView();

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    virtual void prepareForReuse() {}

    void didMoveToSuperview() override { attachContentView(); }

private:
    void attachContentView();

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool highlighted_ = false;
};

}
