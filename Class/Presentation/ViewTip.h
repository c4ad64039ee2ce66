#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <memory>
#include <string>

// The placeholder of an empty list: a picture with one or two lines of grey
// text under it, laid over the list's area. It starts empty; a list adds the
// picture and the text with the setters below. Widths are measured from the
// main screen (ScreenMetrics), not from the view's own frame, so callers give
// it the full width of the screen. The view it is added to owns it.
// Main thread only.
class ViewTip : public kit::View {
public:
    // Screens up to this height (the 3.5-inch phone) show the picture higher.
    static constexpr double kShortScreenHeight = 480;
    static constexpr double kImageTopOnTallScreen = 166;
    static constexpr double kImageTopOnShortScreen = 90;
    static constexpr double kLineOneGapPoints = 13;
    static constexpr double kLineTwoGapPoints = 5;
    static constexpr double kContentGapPoints = 6;
    static constexpr double kLineHeightPoints = 14;
    static constexpr double kContentFirstHeightPoints = 50;
    static constexpr double kFontSize = 14;
    // Raises the picture of setImageViewWithSize() above the box's centre.
    static constexpr double kBoxRaisePoints = 20;
    static constexpr kit::Color kTextColor = kit::Color::rgb(137, 142, 145);

    static std::shared_ptr<ViewTip> create(const kit::Rect& frame = {});

    ViewTip(Token token, const kit::Rect& frame);

    // The picture at its own size, centred on the screen's width, its top at
    // kImageTopOnTallScreen, or kImageTopOnShortScreen on a short screen.
    void setViewTipByImage(std::shared_ptr<const kit::Image> image);
    // One grey line 13 points under the picture, screen-wide.
    void setViewTipByStringOne(const std::string& text);
    // A second grey line 5 points under the first.
    void setViewTipByStringTwo(const std::string& text);
    // A centred grey text of any number of lines (broken by line breaks in
    // the text or by the width) 6 points under the picture, as high as it
    // needs.
    void setViewTipByContent(const std::string& text);
    // The picture at its own size, centred in a box of `boxSize` at the
    // origin and raised by kBoxRaisePoints.
    void setImageViewWithSize(kit::Size boxSize, std::shared_ptr<const kit::Image> image);
    // Moves the picture to `frame` and the first line under it.
    void newImageViewFrame(const kit::Rect& frame);

    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<kit::ImageView> imageView) { imageView_ = std::move(imageView); }
    const std::shared_ptr<kit::Label>& labelOne() const { return labelOne_; }
    void setLabelOne(std::shared_ptr<kit::Label> label) { labelOne_ = std::move(label); }

private:
    // The bottom of the picture; 0 before there is one.
    double imageBottom() const;
    std::shared_ptr<kit::Label> makeLine(const kit::Rect& frame, const std::string& text) const;
    void showImage(std::shared_ptr<const kit::Image> image, kit::Point origin);

    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::Label> labelOne_;
};
