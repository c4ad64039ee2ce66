#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextStyle.h"
#include "UI/Animated.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

#include <memory>
#include <string>

// The rows of an open app task below its head row: a step (its beans or
// "已完成", its text and, for a screenshot step, the badge "上传截图" or
// "审核中" beside the text on a light backdrop), the task's description, and
// the install button. Which kind a cell is, is fixed when it is built; it is
// filled at each reuse and keeps no model. The install button gets its
// title, backgrounds and action from the task hall.
//
// An install row holds only installBtn (the step parts are null); the other
// rows hold the step parts and no button. Filling a row of the other kind
// does nothing.
//
// While the finger is on a step to do (state 1), and while such a step is
// selected, its badge and backdrop darken; other rows show no touch. Main
// thread only.
class TaskAppSubCell : public kit::TableViewCell {
public:
    enum class SeparatedLine { Hidden, Shown };
    enum class BeanLabel { Shown, Hidden };
    enum class InstallButton { Absent, Present };
    // A step "11" is drawn 5 points lower.
    enum class TopMargin { None, Blank };

    static constexpr int kStateToDo = 1;
    static constexpr int kStateDone = 2;
    static constexpr int kStateInReview = 3;

    static constexpr double kBadgeWidth = 56;
    static constexpr double kBlankTopMargin = 5;
    static constexpr double kLineHeight = 0.5;
    static constexpr double kTextX = 73;
    static constexpr double kBeanLabelWidth = 60;
    static constexpr double kBeanLabelHeight = 20;
    static constexpr double kTextPaddingBelow = 8;
    static constexpr double kBackdropLeftOutset = 4;
    static constexpr double kDescriptionY = 7;
    static constexpr double kInstallButtonHeight = 41;
    static constexpr double kInstallButtonMargin = 7;
    static constexpr double kFontSize = 11;

    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kGrey = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kInstallHighlightColor = kit::Color::rgb(160, 210, 90);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kBackdropColor = kit::Color::rgb(248, 248, 248);
    static constexpr kit::Color kBackdropTouchedColor = kit::Color::rgb(230, 230, 230);
    static constexpr kit::Color kBadgeTouchedColor = kit::Color::rgb(249, 205, 121);
    static constexpr kit::Color kDescriptionColor = kit::Color::rgb(239, 86, 104);

    static constexpr const char* kDoneText = "已完成";
    static constexpr const char* kUploadText = "上传截图";
    static constexpr const char* kInReviewText = "审核中";
    static constexpr const char* kInstallTitle = "安装/打开";

    static std::shared_ptr<TaskAppSubCell> create(std::string reuseIdentifier, SeparatedLine isShowSeparatedLine,
                                                  BeanLabel isHideBeanLab, InstallButton isShowBtn,
                                                  TopMargin isBlank);

    TaskAppSubCell(Token token, std::string reuseIdentifier);

    // A step: its beans, its text, its state and its screenshot text (a
    // step with screenshot text is a screenshot step).
    void setTaskAppSubCellWithBeanNum(int beanNum, const std::string& rightTitleStr, int state,
                                      const std::string& phoneTaskInfo);
    void setTaskAppSubCellWithDescription(const std::string& description);

    // A label with a clear background, bold 11-point type, that alignment
    // and any number of lines.
    static std::shared_ptr<kit::Label> loadLabelWithFrame(const kit::Rect& frame, kit::TextAlignment alignment);

    // The highlight is not shown by the cell's selection background.
    void setHighlighted(bool highlighted, kit::Animated animated = kit::Animated::No) override;
    // Passes the selection on; a selected step to do keeps the darker badge
    // and backdrop of the touch until it is deselected.
    void setSelected(bool selected, kit::Animated animated = kit::Animated::No) override;

    int state() const { return state_; }
    const std::shared_ptr<kit::ImageView>& phoneBackgroundView() const { return phoneBackgroundView_; }
    const std::shared_ptr<kit::Label>& phoneLab() const { return phoneLab_; }
    const std::shared_ptr<kit::ImageView>& lineView() const { return lineView_; }
    const std::shared_ptr<kit::Label>& beanLab() const { return beanLab_; }
    const std::shared_ptr<kit::Label>& inforLab() const { return inforLab_; }
    const std::shared_ptr<kit::Button>& installBtn() const { return installBtn_; }

private:
    enum class Badge { None, Upload, InReview };

    void buildInstallButton();
    void buildStepParts(SeparatedLine isShowSeparatedLine, BeanLabel isHideBeanLab, TopMargin isBlank);
    void showBeans(int beanNum, int state);
    void wrapText(double width);
    void showBadge(Badge badge);
    void paintTouchFeedback(bool touched);

    std::shared_ptr<kit::ImageView> phoneBackgroundView_;
    std::shared_ptr<kit::Label> phoneLab_;
    int state_ = 0;
    std::shared_ptr<kit::ImageView> lineView_;
    std::shared_ptr<kit::Label> beanLab_;
    std::shared_ptr<kit::Label> inforLab_;
    std::shared_ptr<kit::Button> installBtn_;
    // Where the text starts and how wide it is before each filling.
    kit::Rect textFrame_;
};
