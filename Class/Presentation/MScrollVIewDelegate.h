#pragma once

namespace kit {
class ScrollView;
}

// The scroll events an MScrollVIew passes on to the screen that owns it.
// Every method has an empty default, so the scroll view may call them all
// without asking.
class MScrollVIewDelegate {
public:
    virtual ~MScrollVIewDelegate() = default;

    virtual void scrollViewDidScroll(kit::ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(kit::ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDecelerating(kit::ScrollView& /*scrollView*/) {}
};
