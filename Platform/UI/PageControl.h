#pragma once

#include "Graphics/Color.h"
#include "UI/Control.h"

#include <memory>

// A row of dots, one per page of a paged view, the current page's dot in
// its own colour. The dots (kDotDiameterPoints, kDotSpacingPoints apart) are
// centred in the bounds. A tap right of the centre moves one page on, left of
// it one page back, and sends ValueChanged; the view that shows the pages
// follows currentPage() then. Whoever scrolls the pages sets currentPage().
// With hidesForSinglePage() a control of one page or none draws nothing.
//
// Main thread only.
namespace kit {

class PageControl : public Control {
public:
    static constexpr double kDotDiameterPoints = 7;
    static constexpr double kDotSpacingPoints = 9;
    static constexpr Color kDefaultPageIndicatorColor = Color::rgba(255, 255, 255, 0.3);
    static constexpr Color kDefaultCurrentPageIndicatorColor = Color::white();

    static std::shared_ptr<PageControl> create(const Rect& frame = {});

    PageControl(Token, const Rect& frame);

    int numberOfPages() const { return numberOfPages_; }
    // Keeps currentPage() within the pages.
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    // Limited to the pages.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    const Color& pageIndicatorTintColor() const { return pageColor_; }
    void setPageIndicatorTintColor(const Color& color);
    const Color& currentPageIndicatorTintColor() const { return currentPageColor_; }
    void setCurrentPageIndicatorTintColor(const Color& color);

    // Whether the dots show now.
    bool showsDots() const;
    // The width and height the dots take.
    Size sizeForNumberOfPages(int pages) const;

    void touchesEnded(const Touches& touches) override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    Color pageColor_ = kDefaultPageIndicatorColor;
    Color currentPageColor_ = kDefaultCurrentPageIndicatorColor;
};

}
