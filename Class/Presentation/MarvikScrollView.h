#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/ScrollView.h"
#include "UI/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A paged tab view: a row of title buttons 40 points high, with a sliding
// indicator under the selected title, above a horizontally paging scroll
// view that holds one page per title. Tapping another title scrolls to its
// page (animated) and calls the block with that title's button at once;
// swiping the pages calls the block, when they come to rest, with the
// button of the page then shown, also when it is the page shown before. A
// tap on the selected title calls nothing. The block is never called at
// creation.
//
// The title buttons are subviews of this view, tagged 1 to n in title
// order; the page i belongs to the button tagged i + 1. Widths come from the
// main screen's width, not from the frame: callers give the view the full
// width of the screen. The view is the delegate of its own scroll view and
// owns its buttons, its indicator and its scroll view; pages become
// subviews of the scroll view. A selected title shows highlighted, in the
// indicator's colour.
class MarvikScrollView : public kit::View, public kit::ScrollViewDelegate {
public:
    using BtnAction = std::function<void(const std::shared_ptr<kit::Button>& button)>;

    static constexpr double kButtonRowHeight = 40;
    static constexpr double kIndicatorHeight = 3;
    static constexpr double kIndicatorSlideSeconds = 0.3;
    static constexpr double kTitleFontSize = 14;
    // Before system 7 the status bar is not laid over the screens, so a
    // page has that much less room.
    static constexpr double kOlderSystemPageShortening = 20;
    static constexpr kit::Color kTitleBackground = kit::Color::rgb(248, 248, 248);
    static constexpr kit::Color kTitleColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);

    // The plain view: no titles, no pages.
    static std::shared_ptr<MarvikScrollView> create(const kit::Rect& frame);
    // `btnAry` are the titles, `viewAry` the pages in title order. A page
    // with a zero width is placed at its index and sized to the screen's
    // width and the scroll view's height, kOlderSystemPageShortening less
    // before system 7; others keep their frames.
    static std::shared_ptr<MarvikScrollView> create(const kit::Rect& frame, const std::vector<std::string>& btnAry,
                                                    BtnAction btnAction, const kit::Color& slidColor,
                                                    const std::vector<std::shared_ptr<kit::View>>& viewAry);

    MarvikScrollView(Token token, const kit::Rect& frame);

    // The height of the title row; callers make their pages that much
    // shorter than the view.
    double getButtonRowHeight() const { return kButtonRowHeight; }

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    void setScrollView(std::shared_ptr<kit::ScrollView> scrollView) { scrollView_ = std::move(scrollView); }
    const std::shared_ptr<kit::View>& slidView() const { return slidView_; }
    void setSlidView(std::shared_ptr<kit::View> slidView) { slidView_ = std::move(slidView); }

    int currentPage() const { return currentPage_; }
    int oldBtnTag() const { return oldBtnTag_; }
    double btnWidth() const { return btnWidth_; }

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override;

    // The target of every title button.
    void buttonAction(kit::Control& sender);
    void highlightButton(const std::shared_ptr<kit::Button>& button);
    std::shared_ptr<kit::Button> loadButtonWithFrame(const kit::Rect& frame, const std::string& title, int tag,
                                                     const kit::Color& btnHighlightedColor);

private:
    std::shared_ptr<kit::Button> titleButton(int tag) const;
    // Clears the highlight of every title but `keep`.
    void unhighlightTitlesBut(const kit::Button* keep);
    // Marks `button` highlighted on the next turn of the run loop, after the
    // touch that tapped it has cleared its highlight.
    void highlightOnNextTurn(const std::shared_ptr<kit::Button>& button);
    int pageShown() const;

    BtnAction btnAction_;
    int currentPage_ = 0;
    double btnWidth_ = 0;
    int oldBtnTag_ = 0;
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::View> slidView_;
    std::vector<std::shared_ptr<kit::Button>> titleButtons_;
};
