/*
 * Builds the footer's half-size image view once at creation, then keeps its animation in step with
 * visibility. setHidden() and didMoveToWindow() both end in animateWhileShown(), which reads the
 * current window and hidden state each time.
 */
#include "Presentation/TablePullToLoadingView.h"

#include "Presentation/LoadingView.h"
#include "Presentation/ScreenMetrics.h"

std::shared_ptr<TablePullToLoadingView> TablePullToLoadingView::create()
{
    return create({0, 0, ScreenMetrics::screenWidth(), kDefaultHeight});
}

std::shared_ptr<TablePullToLoadingView> TablePullToLoadingView::create(const kit::Rect& frame)
{
    auto view = std::make_shared<TablePullToLoadingView>(Token{}, frame);
    view->addAnimationView();
    return view;
}

TablePullToLoadingView::TablePullToLoadingView(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

void TablePullToLoadingView::setHidden(bool hidden)
{
    kit::View::setHidden(hidden);
    // The base call comes first so that isHidden() below already reads the new value.
    animateWhileShown();
}

void TablePullToLoadingView::didMoveToWindow()
{
    animateWhileShown();
}

void TablePullToLoadingView::animateWhileShown()
{
    // animationView_ stays null until create() has added it, so a view built only by the
    // constructor never animates.
    if (!animationView_) {
        return;
    }
    if (window() && !isHidden()) {
        animationView_->startAnimating();
    } else {
        animationView_->stopAnimating();
    }
}

void TablePullToLoadingView::addAnimationView()
{
    const auto images = LoadingView::animationImages();
    // With no loading pictures the size is zero and the view shrinks to a point, rather than
    // reading the front of an empty list.
    const kit::Size picture = images.empty() ? kit::Size{} : images.front()->size();
    const double screenWidth = ScreenMetrics::screenWidth();
    // For example, a 40 by 40 picture on a 320-wide screen in a 20-high footer gives the frame x
    // 150, y 0, 20 by 20.
    animationView_ = kit::ImageView::create(kit::Rect{screenWidth / 2 - picture.width / 4,
                                                      bounds().height() / 2 - picture.height / 4, picture.width / 2,
                                                      picture.height / 2});
    animationView_->setAnimationImages(images);
    animationView_->setAnimationDuration(LoadingView::kCycleSeconds);
    animationView_->setAnimationRepeatCount(0);
    addSubview(animationView_);
}
