#pragma once

#include "ActivityCentre/SharkContent.h"
#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>

class MarvikLabel;

// The row of one share-to-earn entry: its date, its text (as many lines as
// it needs), its picture scaled to the row's width, and under them two
// buttons side by side sharing one border line, praise (with the count of
// praises) and share, then a separator line. The parts are built once;
// showShareCellContent() sets every part again from the entry, so a reused
// cell keeps nothing of the entry it showed before, and gives both buttons
// the cell's tag, the row, by which the list finds the entry they act on.
// heightFor() gives a row's height from its entry alone, measured as the
// filled cell's parts measure it, so asking for heights builds no cell.
// Every button shows the one touched background. Main thread only.
class ShareCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";
    static constexpr double kMarginPoints = 7;
    static constexpr double kDateWidth = 320;
    static constexpr double kDateHeight = 15;
    static constexpr double kTextTop = kMarginPoints + kDateHeight + kMarginPoints;
    static constexpr double kFontSize = 14;
    static constexpr double kPictureInset = 15;
    static constexpr double kButtonGapAbovePoints = 10;
    static constexpr double kButtonWidth = 145;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonFontSize = 17;
    static constexpr double kLineHeight = 0.5;
    static constexpr double kBorderWidth = 0.5;
    static constexpr double kHeightBelowButtons = 8;
    static constexpr kit::Color kDateColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kPraiseColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Color kShareColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kHighlightedColor = kit::Color::rgb(230, 230, 230);
    static constexpr const char* kShareTitle = "分享";
    static constexpr const char* kPraisedImage = "praise_select";
    static constexpr const char* kUnpraisedImage = "praise_unSelect";
    static constexpr const char* kShareImage = "share";
    static constexpr const char* kPicturePlaceholder = "pic_def@2x.png";

    static std::shared_ptr<ShareCell> initWithStyle(std::string reuseIdentifier = kReuseIdentifier);
    ShareCell(Token token, std::string reuseIdentifier);

    void setShareContent(SharkContent content) { shareContent_ = std::move(content); }
    const SharkContent& shareContent() const { return shareContent_; }

    void showShareCellContent();
    // The row's height: the praise button's bottom plus 8.
    double getShareCellHeight() const;
    // getShareCellHeight() of a cell showing `content`.
    static double heightFor(const SharkContent& content);

    const std::shared_ptr<kit::Button>& praiseBtn() const { return praiseBtn_; }
    const std::shared_ptr<kit::Button>& shareBtn() const { return shareBtn_; }
    const std::shared_ptr<MarvikLabel>& dateLab() const { return dateLab_; }
    const std::shared_ptr<MarvikLabel>& contentLab() const { return contentLab_; }
    const std::shared_ptr<kit::ImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

    // The praise image a button shows, as the list reads it.
    static bool showsPraised(const kit::Button& button);
    static void showPraised(kit::Button& button);

private:
    void build();
    static std::shared_ptr<kit::Button> makeButton(const std::string& title, kit::Color color, const char* image);
    void placeText();
    void placePicture();
    void showPraises();
    void placeButtons(double top);

    SharkContent shareContent_;
    std::shared_ptr<MarvikLabel> dateLab_;
    std::shared_ptr<MarvikLabel> contentLab_;
    std::shared_ptr<kit::ImageView> pictureView_;
    std::shared_ptr<kit::Button> praiseBtn_;
    std::shared_ptr<kit::Button> shareBtn_;
    std::shared_ptr<kit::View> lineView_;
};
