#pragma once

#include "Foundation/Value.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

#include <memory>

// The sample pictures of a screenshot task, full screen: a black view as
// large as the screen, which the upload screen lays over its whole window
// (above every screen, the modal upload screen included), with one page
// per picture, each loaded from its address and fitted into its page with
// its proportions kept, centred. A page control at the bottom marks the
// page shown (hidden with fewer than two pictures); a tap anywhere on the
// pictures closes the viewer.
//
// The samples are dictionaries with "Width" and "Height" (the picture's
// pixels, read as numbers) and "Url". The window owns the viewer from then
// until the tap. Main thread only.
class ShowImgView : public kit::View, public kit::ScrollViewDelegate {
public:
    static constexpr double kPageControlHeight = 30;
    static constexpr double kPageControlWidth = 320;
    static constexpr kit::Color kCurrentPageColor = kit::Color::rgb(255, 170, 25);
    static constexpr const char* kPlaceholderImage = "pic_def.png";

    static std::shared_ptr<ShowImgView> initWithImgListArr(const kit::Value& imgList);

    ShowImgView(Token token, const kit::Rect& frame);

    void onTapImage();

    std::shared_ptr<kit::ScrollView> loadScrollViewWithPage(const kit::Value& imgList);
    std::shared_ptr<kit::PageControl> loadPageControlWithFrame(const kit::Rect& frame, int pageNum);

    // The frame of a picture of `pixelSize` in a page of `pageSize` (page coordinates).
    static kit::Rect fittedFrame(kit::Size pixelSize, kit::Size pageSize);

    const std::shared_ptr<kit::PageControl>& pc() const { return pc_; }
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

private:
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::PageControl> pc_;
};
