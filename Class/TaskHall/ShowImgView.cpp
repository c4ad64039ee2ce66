/*
 * Shows a list of sample pictures as a full-screen pager. initWithImgListArr makes the view, then
 * builds the paging scroll view with one image view per sample, and then the page control. The
 * view is the scroll view's delegate, so scrolling moves the control's current page. A tap on the
 * scroll view removes the view from its superview.
 */
#include "TaskHall/ShowImgView.h"

#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "UI/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<ShowImgView> ShowImgView::initWithImgListArr(const kit::Value& imgList)
{
    const kit::Rect screen{0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()};
    auto viewer = std::make_shared<ShowImgView>(Token{}, screen);
    // The scroll view is built only once the viewer is held by a shared_ptr, because
    // loadScrollViewWithPage calls shared_from_this, which cannot be used inside the constructor.
    viewer->scrollView_ = viewer->loadScrollViewWithPage(imgList);
    viewer->addSubview(viewer->scrollView_);
    // A value that is not a list gives zero pages, so the content size is empty and the page
    // control is hidden.
    const int pages = imgList.isList() ? static_cast<int>(imgList.size()) : 0;
    viewer->pc_ = viewer->loadPageControlWithFrame(
        kit::Rect{0, screen.height() - kPageControlHeight, kPageControlWidth, kPageControlHeight}, pages);
    viewer->addSubview(viewer->pc_);
    return viewer;
}

ShowImgView::ShowImgView(Token token, const kit::Rect& frame) : View(token, frame)
{
    setBackgroundColor(kit::Color::black());
}

void ShowImgView::onTapImage()
{
    removeFromSuperview();
}

std::shared_ptr<kit::ScrollView> ShowImgView::loadScrollViewWithPage(const kit::Value& imgList)
{
    const kit::Size page = bounds().size;
    const std::size_t count = imgList.isList() ? imgList.size() : 0;
    auto scroll = kit::ScrollView::create(kit::Rect{{}, page});
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    // The content is one page width per sample, so paging stops on each picture; three samples on
    // a 320-point screen give 960 points.
    scroll->setContentSize({page.width * static_cast<double>(count), page.height});
    scroll->setDelegate(std::dynamic_pointer_cast<kit::ScrollViewDelegate>(shared_from_this()));

    const auto placeholder = kit::Image::named(kPlaceholderImage, kit::Screen::main().scale());
    for (std::size_t index = 0; index < count; ++index) {
        const kit::Value sample = imgList[index];
        kit::Rect frame = fittedFrame({sample["Width"].doubleValue(), sample["Height"].doubleValue()}, page);
        frame.origin.x += page.width * static_cast<double>(index);
        auto picture = kit::ImageView::create(frame);
        SDWebCacheCategory::setImageWithURL(*picture, sample["Url"].stringValue(),
                                            SDWebCacheCategory::RefreshCache::No, placeholder);
        scroll->addSubview(picture);
    }

    auto tap = kit::TapGestureRecognizer::create();
    // The closure holds the viewer weakly because the viewer owns the scroll view that owns the
    // recognizer; a strong hold would keep the viewer alive after it leaves the window.
    tap->addTarget(shared_from_this(), [weak = std::weak_ptr<View>(shared_from_this())](kit::GestureRecognizer&) {
        if (const auto viewer = std::static_pointer_cast<ShowImgView>(weak.lock())) {
            viewer->onTapImage();
        }
    });
    kit::GestureRecognizer::addToView(tap, scroll);
    return scroll;
}

std::shared_ptr<kit::PageControl> ShowImgView::loadPageControlWithFrame(const kit::Rect& frame, int pageNum)
{
    auto control = kit::PageControl::create(frame);
    control->setNumberOfPages(pageNum);
    control->setCurrentPage(0);
    control->setCurrentPageIndicatorTintColor(kCurrentPageColor);
    control->setHidden(pageNum < 2);
    return control;
}

kit::Rect ShowImgView::fittedFrame(kit::Size pixelSize, kit::Size pageSize)
{
    const double width = pageSize.width;
    const double height = pageSize.height;
    // An empty pixel size fills the whole page and keeps the ratios below from dividing by zero.
    if (pixelSize.isEmpty()) {
        return {0, 0, width, height};
    }
    const double pictureRatio = pixelSize.width / pixelSize.height;
    const double pageRatio = width / height;
    // A picture wider than the page takes the full width and is centred vertically; a 1000 by 500
    // picture on a 320 by 480 page gets height 160 at y 160.
    if (pictureRatio > pageRatio) {
        const double fittedHeight = width * pixelSize.height / pixelSize.width;
        return {0, (height - fittedHeight) / 2, width, fittedHeight};
    }
    if (pictureRatio < pageRatio) {
        const double fittedWidth = height * pixelSize.width / pixelSize.height;
        return {(width - fittedWidth) / 2, 0, fittedWidth, height};
    }
    return {0, 0, width, height};
}

void ShowImgView::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    // Scrolling can be reported before the page control exists, because the delegate is set while
    // the scroll view is still being built.
    if (!pc_) {
        return;
    }
    const double pageWidth = scrollView.bounds().width();
    if (pageWidth <= 0) {
        return;
    }
    // Adding half a page before flooring rounds to the nearest page: an offset of 450 on a
    // 320-wide page gives page 1, and 480 gives page 2.
    pc_->setCurrentPage(static_cast<int>(std::floor(scrollView.contentOffset().x / pageWidth + 0.5)));
}
