/*
 * Builds and fills the rows under an app task's head row. create makes either an install-button
 * row or a step row with an optional separator line, a bean figure, the text, and a badge with its
 * backdrop. The setters fill a step row on each reuse and wrap the text to a width that depends on
 * the step's state and on whether it is a screenshot step. The highlight and selection overrides
 * recolour the badge and backdrop while a to-do step is touched.
 */
#include "TaskHall/TaskAppSubCell.h"

#include "Graphics/Font.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/ScreenMetrics.h"

#include <limits>

namespace {

constexpr double kBadgeRightInset = 63;
constexpr double kTextRightInset = 71;
constexpr double kTextGapAfterBeans = 14;
constexpr double kInstallTitleFontSize = 16;

// A step's text runs from after the beans to 14 points short of the right
// edge; the beans end at x 60 once filled.
double plainTextWidth()
{
    return ScreenMetrics::screenWidth() - TaskAppSubCell::kBeanLabelWidth - kTextGapAfterBeans;
}

}

std::shared_ptr<TaskAppSubCell> TaskAppSubCell::create(std::string reuseIdentifier, SeparatedLine isShowSeparatedLine,
                                                       BeanLabel isHideBeanLab, InstallButton isShowBtn,
                                                       TopMargin isBlank)
{
    auto cell = std::make_shared<TaskAppSubCell>(Token{}, std::move(reuseIdentifier));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::white());
    // The two kinds of row build separate parts, so on an install row the step views stay null;
    // the setters and the touch feedback check for them before use.
    if (isShowBtn == InstallButton::Present)
        cell->buildInstallButton();
    else
        cell->buildStepParts(isShowSeparatedLine, isHideBeanLab, isBlank);
    return cell;
}

TaskAppSubCell::TaskAppSubCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

std::shared_ptr<kit::Label> TaskAppSubCell::loadLabelWithFrame(const kit::Rect& frame, kit::TextAlignment alignment)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::boldSystemFont(kFontSize));
    label->setTextAlignment(alignment);
    label->setNumberOfLines(0);
    label->setLineBreakMode(kit::LineBreakMode::WordWrap);
    return label;
}

void TaskAppSubCell::buildInstallButton()
{
    installBtn_ = kit::Button::create({kInstallButtonMargin, kInstallButtonMargin,
                                       ScreenMetrics::screenWidth() - 2 * kInstallButtonMargin, kInstallButtonHeight});
    installBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kGreen), kit::ControlState::Normal);
    installBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kInstallHighlightColor),
                                    kit::ControlState::Highlighted);
    installBtn_->setTitle(kInstallTitle, kit::ControlState::Normal);
    installBtn_->titleLabel()->setFont(kit::Font::systemFont(kInstallTitleFontSize));
    contentView()->addSubview(installBtn_);
}

void TaskAppSubCell::buildStepParts(SeparatedLine isShowSeparatedLine, BeanLabel isHideBeanLab, TopMargin isBlank)
{
    const double width = ScreenMetrics::screenWidth();
    const auto& content = contentView();
    // top adds up the blank margin and, when shown, the line's bottom, so the bean and text labels
    // sit below both.
    double top = isBlank == TopMargin::Blank ? kBlankTopMargin : 0;

    if (isShowSeparatedLine == SeparatedLine::Shown) {
        lineView_ = kit::ImageView::create(kit::Rect{7, 0, width - 14, kLineHeight});
        lineView_->setBackgroundColor(kLineColor);
        content->addSubview(lineView_);
        top += lineView_->frame().maxY();
    }

    // The badge starts with no height; showBadge later gives it the text's y and height.
    phoneLab_ = loadLabelWithFrame({width - kBadgeRightInset, 0, kBadgeWidth, 0}, kit::TextAlignment::Center);
    phoneLab_->setTextColor(kit::Color::white());
    phoneLab_->setBackgroundColor(kOrange);
    phoneLab_->setHidden(true);
    content->addSubview(phoneLab_);

    phoneBackgroundView_ = kit::ImageView::create(ColorChangeTo::createImageWithColor(kBackdropColor));
    phoneBackgroundView_->setHidden(true);
    content->addSubview(phoneBackgroundView_);

    beanLab_ = loadLabelWithFrame({7, top + 3, 50, kFontSize}, kit::TextAlignment::Right);
    beanLab_->setHidden(isHideBeanLab == BeanLabel::Hidden);
    content->addSubview(beanLab_);

    // The starting text frame is kept so that each fill starts from it, not from the size the
    // previous step left behind.
    textFrame_ = {kTextX, top + 2, width - kTextRightInset, kFontSize};
    inforLab_ = loadLabelWithFrame(textFrame_, kit::TextAlignment::Left);
    content->addSubview(inforLab_);
}

void TaskAppSubCell::setTaskAppSubCellWithBeanNum(int beanNum, const std::string& rightTitleStr, int state,
                                                  const std::string& phoneTaskInfo)
{
    // state_ is stored before the guard because the touch feedback reads it.
    state_ = state;
    if (!inforLab_)
        return;
    showBeans(beanNum, state);

    inforLab_->setFrame(textFrame_);
    inforLab_->setText(rightTitleStr);
    // This colour remains only for cases no branch below matches, such as an in-review step that
    // is not a screenshot step.
    inforLab_->setTextColor(beanNum >= 1 ? kGreen : kGrey);
    inforLab_->sizeToFit();

    const bool screenshotStep = !IsEmply::isEmply(phoneTaskInfo);
    const double plainWidth = plainTextWidth();
    Badge badge = Badge::None;
    // A screenshot step is one with non-empty screenshot text; its text is narrowed by the badge's
    // width to leave room for the upload or in-review badge.
    if (state == kStateToDo && !screenshotStep) {
        wrapText(plainWidth);
        inforLab_->setTextColor(kGreen);
    } else if (state == kStateDone) {
        wrapText(plainWidth);
        inforLab_->setTextColor(kGrey);
    } else if ((state == kStateToDo || state == kStateInReview) && screenshotStep) {
        wrapText(plainWidth - kBadgeWidth);
        inforLab_->setTextColor(kOrange);
        badge = state == kStateToDo ? Badge::Upload : Badge::InReview;
    }
    showBadge(badge);
}

void TaskAppSubCell::setTaskAppSubCellWithDescription(const std::string& description)
{
    if (!inforLab_)
        return;
    const double width = plainTextWidth();
    inforLab_->setText(description);
    inforLab_->setTextColor(kDescriptionColor);
    // The description wraps to the plain text width with no height limit, sits at a fixed y and
    // has no badge.
    const double height = inforLab_->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
    inforLab_->setFrame({textFrame_.origin.x, kDescriptionY, width, height});
    showBadge(Badge::None);
}

void TaskAppSubCell::showBeans(int beanNum, int state)
{
    // Beans show as "+N" in orange only when the step is to do or in review and is worth at least
    // 1; 5 beans on a to-do step give "+5", and any other case shows the done text in grey.
    const bool open = beanNum >= 1 && (state == kStateToDo || state == kStateInReview);
    beanLab_->setText(open ? std::string("+").append(std::to_string(beanNum)) : kDoneText);
    beanLab_->setTextColor(open ? kOrange : kGrey);
    // x goes back to 0 with a fixed width, so the right-aligned figure ends at the same place in
    // every row.
    beanLab_->setFrame({0, beanLab_->frame().origin.y, kBeanLabelWidth, kBeanLabelHeight});
}

void TaskAppSubCell::wrapText(double width)
{
    const kit::Rect frame = inforLab_->frame();
    // The height fits the text to the given width with unlimited height, plus the padding below.
    const double height = inforLab_->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
    inforLab_->setFrame({frame.origin.x, frame.origin.y, width, height + kTextPaddingBelow});
}

void TaskAppSubCell::showBadge(Badge badge)
{
    const bool shown = badge != Badge::None;
    phoneBackgroundView_->setHidden(!shown);
    phoneLab_->setHidden(!shown);
    if (shown) {
        phoneLab_->setText(badge == Badge::Upload ? kUploadText : kInReviewText);
        phoneLab_->setBackgroundColor(badge == Badge::Upload ? kOrange : kGrey);
        // This clears any touched colours a reused row might still show; an in-review badge keeps
        // the grey set above, because only a to-do state recolours the label.
        paintTouchFeedback(false);
    }
    // The backdrop is the text frame moved left, and the badge takes its y and height so both span
    // the text's rows; the frames are set even while hidden.
    const kit::Rect backdrop = inforLab_->frame().offsetBy(-kBackdropLeftOutset, 0);
    phoneBackgroundView_->setFrame(backdrop);
    const kit::Rect label = phoneLab_->frame();
    phoneLab_->setFrame({label.origin.x, backdrop.origin.y, label.size.width, backdrop.size.height});
}

void TaskAppSubCell::setHighlighted(bool highlighted, kit::Animated /*animated*/)
{
    // Only a to-do step reacts, and a selected row keeps its touched look when the highlight ends.
    if (state_ == kStateToDo)
        paintTouchFeedback(highlighted || isSelected());
}

void TaskAppSubCell::setSelected(bool selected, kit::Animated animated)
{
    kit::TableViewCell::setSelected(selected, animated);
    if (state_ == kStateToDo)
        paintTouchFeedback(selected);
}

void TaskAppSubCell::paintTouchFeedback(bool touched)
{
    if (!phoneLab_)
        return;
    // Only the upload badge of a to-do step is recoloured, while the backdrop changes in any
    // state.
    if (state_ == kStateToDo)
        phoneLab_->setBackgroundColor(touched ? kBadgeTouchedColor : kOrange);
    phoneBackgroundView_->setImage(
        ColorChangeTo::createImageWithColor(touched ? kBackdropTouchedColor : kBackdropColor));
}
