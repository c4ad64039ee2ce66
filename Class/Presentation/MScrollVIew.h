#pragma once

#include "Presentation/MScrollVIewDelegate.h"
#include "UI/ScrollView.h"

#include <memory>

// The scrolling container of many screens: a scroll view that pages
// horizontally, never bounces and hands touches to its content without
// delay. Its content is the frame's width times the page count and 0 high,
// so it does not scroll vertically until the caller sets a taller content
// size (and, where wanted, turns bouncing on). It is its own scroll
// delegate and passes on did-scroll, will-begin-dragging and
// will-begin-decelerating to msDelegate(), held weakly: the screen that
// owns the scroll view.
class MScrollVIew : public kit::ScrollView, public kit::ScrollViewDelegate {
public:
    // `backgroundImg` (may be nothing) is laid under the content, as large as the frame.
    static std::shared_ptr<MScrollVIew> create(const kit::Rect& frame, int pageCount,
                                               const std::shared_ptr<kit::View>& backgroundImg);

    MScrollVIew(Token token, const kit::Rect& frame);

    std::shared_ptr<MScrollVIewDelegate> msDelegate() const { return msDelegate_.lock(); }
    void setMsDelegate(std::weak_ptr<MScrollVIewDelegate> delegate) { msDelegate_ = std::move(delegate); }

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(kit::ScrollView& scrollView) override;

private:
    std::weak_ptr<MScrollVIewDelegate> msDelegate_;
};
