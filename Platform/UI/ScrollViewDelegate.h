#pragma once

// What a scroll view tells the object that watches it. Every method is
// optional. The scroll view holds its delegate weakly. The calls come in the
// platform's order:
//
//   a drag:            scrollViewWillBeginDragging, scrollViewDidScroll for
//                      each move, scrollViewDidEndDraggingWillDecelerate;
//   then, if it glides on (a fling, a bounce back inside the content, paging
//   to a page):        scrollViewWillBeginDecelerating, scrollViewDidScroll
//                      for each step, scrollViewDidEndDecelerating;
//   an animated setContentOffset or scroll to a rectangle:
//                      scrollViewDidScroll for each step,
//                      scrollViewDidEndScrollingAnimation.
//
// scrollViewDidScroll comes with every change of the content offset, however
// it was made.
namespace kit {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& /*scrollView*/) {}
};

}
