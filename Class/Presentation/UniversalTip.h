#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <memory>
#include <string>
#include <vector>

// A tip panel that explains something in place: a small icon at the top left
// with a title beside it, and under them a column of tip lines (the rules of
// an exchange, an upload or a mini-game). The panel takes the height its
// lines need: its bottom is always the bottom of its last label plus
// kBottomMarginPoints, whatever height the frame gave, so a screen lays out
// what follows from the panel's final frame. The frame's x, y and width are
// kept.
//
// heightArray() lists the panel's labels from top to bottom, the title first;
// each new tip line goes directly under the last entry, with no gap. The
// panel owns its subviews like any view. Main thread only.
class UniversalTip : public kit::View {
public:
    static constexpr kit::Point kIconOrigin{6, 7};
    static constexpr double kIconTitleGapPoints = 6;
    static constexpr double kTitleDropPoints = 2;
    static constexpr double kLineInsetPoints = 6;
    static constexpr double kBottomMarginPoints = 10;

    // An empty panel: no icon, no title, no lines.
    static std::shared_ptr<UniversalTip> create(const kit::Rect& frame = {});
    // The panel with its icon (none when `tipImage` is null), title and tip
    // lines, on `backgroundColor`; its height is replaced as described above.
    static std::shared_ptr<UniversalTip> create(const kit::Rect& frame, const std::vector<std::string>& tips,
                                                const kit::Color& backgroundColor, const kit::Font& font,
                                                std::shared_ptr<const kit::Image> tipImage, const std::string& title,
                                                const kit::Color& textColor);

    UniversalTip(Token token, const kit::Rect& frame);

    // Appends one wrapped, left-aligned label per text under the last label,
    // each as wide as getLabelWidth() and as high as its text. The panel's
    // height is not changed; uploadTipContent() does that.
    void loadTipsWith(const std::vector<std::string>& tips, const kit::Font& font, const kit::Color& textColor);
    // Replaces every tip line (the title stays) and sets the height again.
    void uploadTipContent(const std::vector<std::string>& tips, const kit::Font& font, const kit::Color& textColor);

    // An image view of the picture's own size at kIconOrigin, not yet added.
    std::shared_ptr<kit::ImageView> loadTipImageWithImage(std::shared_ptr<const kit::Image> image) const;
    // The title label beside tipImage() (at 6, 2 with no height when there
    // is no icon), sized to its text on one line and as high as the icon;
    // appended to heightArray() but not yet added.
    std::shared_ptr<kit::Label> loadTipTitleWith(const std::string& title, const kit::Font& font,
                                                 const kit::Color& textColor);

    // The width of a tip line: the panel's width less both insets.
    double getLabelWidth() const;

    const std::shared_ptr<kit::ImageView>& tipImage() const { return tipImage_; }
    void setTipImage(std::shared_ptr<kit::ImageView> tipImage) { tipImage_ = std::move(tipImage); }
    const std::shared_ptr<kit::Label>& tipTitle() const { return tipTitle_; }
    void setTipTitle(std::shared_ptr<kit::Label> tipTitle) { tipTitle_ = std::move(tipTitle); }
    const std::vector<std::shared_ptr<kit::Label>>& heightArray() const { return heightArray_; }
    void setHeightArray(std::vector<std::shared_ptr<kit::Label>> labels) { heightArray_ = std::move(labels); }

private:
    // The bottom of the last label; 0 when there is none.
    double bottomOfLastLabel() const;
    void fitHeightToLastLabel();

    std::shared_ptr<kit::ImageView> tipImage_;
    std::shared_ptr<kit::Label> tipTitle_;
    std::vector<std::shared_ptr<kit::Label>> heightArray_;
};
