/*
 * Builds a paging scroll view that is its own kit scroll delegate and forwards three of those
 * calls to a weakly held MScrollVIewDelegate. Once that delegate is gone, the calls are dropped.
 */
#include "Presentation/MScrollVIew.h"

#include <algorithm>

std::shared_ptr<MScrollVIew> MScrollVIew::create(const kit::Rect& frame, int pageCount,
                                                 const std::shared_ptr<kit::View>& backgroundImg)
{
    auto view = std::make_shared<MScrollVIew>(Token{}, frame);
    view->setPagingEnabled(true);
    view->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(view));
    view->setBounces(false);
    // A negative page count gives zero width rather than a negative content size.
    view->setContentSize({frame.size.width * std::max(0, pageCount), 0});
    view->setDelaysContentTouches(false);
    view->setBackgroundColor(kit::Color::clear());
    if (backgroundImg) {
        // The background is placed in the scroll view's own coordinates, at 0,0 with the frame's
        // size.
        backgroundImg->setFrame({0, 0, frame.size.width, frame.size.height});
        view->addSubview(backgroundImg);
    }
    return view;
}

MScrollVIew::MScrollVIew(Token token, const kit::Rect& frame) : kit::ScrollView(token, frame) {}

void MScrollVIew::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    // Locking on each call means a delegate gone since setMsDelegate() is skipped.
    if (const auto delegate = msDelegate()) {
        delegate->scrollViewDidScroll(scrollView);
    }
}

void MScrollVIew::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    if (const auto delegate = msDelegate()) {
        delegate->scrollViewWillBeginDragging(scrollView);
    }
}

void MScrollVIew::scrollViewWillBeginDecelerating(kit::ScrollView& scrollView)
{
    if (const auto delegate = msDelegate()) {
        delegate->scrollViewWillBeginDecelerating(scrollView);
    }
}
