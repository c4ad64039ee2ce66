#pragma once

#include "Graphics/Geometry.h"
#include "UI/IndexPath.h"

#include <memory>
#include <optional>
#include <vector>

// The platform's flow layout for a CollectionView that scrolls vertically:
// items run left to right in lines, a new line starting when the next item
// would not fit between the section's left and right insets with at least
// minimumInteritemSpacing() before it. Lines stand minimumLineSpacing()
// apart, each as high as its highest item, shorter items centred in it.
// Each section starts under the previous one, within its sectionInset().
//
// A full line (one that is followed by another in its section) spreads its
// items over the whole width: the first at the left inset, the last at the
// right one, the space shared out evenly between them. The last line of a
// section keeps the spacing of the section's full lines (the minimum when
// there is none), so that a grid's last items stand in its columns. A line
// of one item stands at the left inset.
//
// Item sizes come from the collection view's delegate when it is a
// CollectionViewDelegateFlowLayout, else itemSize(). Horizontal scrolling is
// not offered: no screen uses it.
//
// prepare() places every item once (O(n)); finding the items in a stretch
// of the content is a binary search over the lines.
namespace kit {

class CollectionViewFlowLayout {
public:
    static constexpr double kDefaultSpacingPoints = 10;
    static constexpr Size kDefaultItemSize{50, 50};

    static std::shared_ptr<CollectionViewFlowLayout> create();

    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing) { interitemSpacing_ = spacing; }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing) { lineSpacing_ = spacing; }
    const EdgeInsets& sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& insets) { sectionInset_ = insets; }

    // Places the items of each section (their sizes, section by section) in
    // a content `width` points wide.
    void prepare(double width, const std::vector<std::vector<Size>>& itemSizes);

    Size contentSize() const { return contentSize_; }
    // Nothing for an item that was not placed.
    std::optional<Rect> frameForItem(const IndexPath& indexPath) const;
    // The items whose frames overlap `rect`, in order.
    std::vector<IndexPath> itemsInRect(const Rect& rect) const;

private:
    struct Line {
        double top = 0;
        double bottom = 0;
        // The index into items_ of the line's first item, and how many it holds.
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Placed {
        IndexPath indexPath;
        Rect frame;
    };

    double layOutSection(int section, const std::vector<Size>& sizes, double top, double width);
    void addLine(int section, const std::vector<Size>& sizes, std::size_t first, std::size_t count, double top,
                 double left, double spacing);

    Size itemSize_ = kDefaultItemSize;
    double interitemSpacing_ = kDefaultSpacingPoints;
    double lineSpacing_ = kDefaultSpacingPoints;
    EdgeInsets sectionInset_;

    Size contentSize_;
    std::vector<Line> lines_;
    std::vector<Placed> items_;
};

}
