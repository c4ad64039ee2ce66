/*
 * Builds the invitation methods page once, in a fixed top-to-bottom chain. Each part is placed
 * under the frame of the one before: introduction, reward tip, tabs, text box, buttons,
 * statistics. showInfo stores the reply's fields and starts the build. A tab tap re-styles every
 * tab, refits the text box and moves the buttons and statistics under it. The chosen method's
 * picture and link are kept in fields for the share block. The copy button reads the text again
 * from visitMethods_ at methodIndex_.
 */
#include "ActivityCentre/VisitMethodView.h"

#include "ActivityCentre/VisitIntroduction.h"
#include "ActivityCentre/VisitStatistics.h"
#include "Graphics/Font.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"

#include <array>
#include <cmath>

namespace {

constexpr double kIntroductionTop = 10;
constexpr double kIntroductionWidthShortening = 16;
constexpr double kGap = 10;
constexpr double kTextInset = 12;
constexpr double kTextTopInset = 8;
constexpr double kTextPadding = 16;
constexpr double kButtonGap = 2;
constexpr double kIntroductionFontSize = 14;
constexpr double kTipFontSize = 11;
constexpr double kTabFontSize = 11;
constexpr double kTextFontSize = 14;
constexpr double kButtonFontSize = 16;
constexpr double kStatisticsFontSize = 14;
constexpr double kWhiteLineInset = 0.5;
constexpr double kWhiteLineWidth = 72;
constexpr double kWhiteLineHeight = 1;

struct Tab {
    const char* title;
    kit::Color color;
};

// Styling goes by tab position, not by method: tab i of the reply takes entry i. A reply with more
// than four methods gets no title or colour from here for the extra tabs.
constexpr std::array<Tab, 4> kTabs{{
    {"内容一", kit::Color::rgb(93, 156, 236)},
    {"内容二", kit::Color::rgb(150, 122, 220)},
    {"内容三", kit::Color::rgb(255, 170, 25)},
    {"内容四", kit::Color::rgb(239, 86, 104)},
}};

std::shared_ptr<const kit::Image> picture(const std::string& name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<VisitMethodView> VisitMethodView::create(const kit::Rect& frame)
{
    return std::make_shared<VisitMethodView>(Token{}, frame);
}

VisitMethodView::VisitMethodView(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

std::shared_ptr<VisitMethodView> VisitMethodView::self()
{
    return std::static_pointer_cast<VisitMethodView>(shared_from_this());
}

std::optional<std::string> VisitMethodView::tabTitle(int index)
{
    // The bounds check lets callers pass any tag; an index outside the four entries gives nothing
    // instead of reading past the array.
    if (index < 0 || index >= static_cast<int>(kTabs.size()))
        return std::nullopt;
    return kTabs[static_cast<std::size_t>(index)].title;
}

std::optional<kit::Color> VisitMethodView::tabColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kTabs.size()))
        return std::nullopt;
    return kTabs[static_cast<std::size_t>(index)].color;
}

std::vector<std::string> VisitMethodView::tips(int yGold, int tGold)
{
    return {
        "1.邀请好友安装zoMarvik即送" + std::to_string(yGold) + "金豆；",
        "2.好友试玩任一Marvik任务，再送" + std::to_string(tGold) + "金豆；",
        "3.该邀请活动与苹果公司无关。",
    };
}

void VisitMethodView::showInfo(const std::optional<MyCenterUI::InviteInfo>& info)
{
    if (!info)
        return;
    infor_ = info->info;
    visitMethods_ = info->methods;
    // A reply without codeUrl keeps whatever link was already held, from setCodeUrl or an earlier
    // reply.
    if (info->codeUrl)
        codeUrl_ = info->codeUrl;
    visitJD_ = info->friendGold;
    visitPeople_ = info->friendNum;
    yGold_ = info->yGold;
    tGold_ = info->tGold;
    initViewContent();
}

void VisitMethodView::initViewContent()
{
    // The content is the chosen method's: without any method there is
    // nothing to show.
    if (visitMethods_.empty() || commentLabel_)
        return;
    // commentLabel_ is created first, so its presence marks the content as built. The guard above
    // then stops a later reply from building a second set of views, though that reply's fields are
    // still stored.
    addIntroduction();
    addTip();
    addTabs();
    addTextBox();
    addButtons();
    addStatistics();
}

void VisitMethodView::addIntroduction()
{
    // The height is measured for the final width (screen width less 16) before the label is
    // framed, so the tip can be placed under its real bottom.
    const double width = ScreenMetrics::screenWidth() - kIntroductionWidthShortening;
    commentLabel_ = AttributedLabel::create({kMargin, kIntroductionTop, width, 0});
    commentLabel_->setFont(kit::Font::systemFont(kIntroductionFontSize));
    commentLabel_->setNumberOfLines(0);
    commentLabel_->setUserInteractionEnabled(false);
    commentLabel_->setAttString(VisitIntroduction::attributedText(infor_));
    const double height = commentLabel_->getAttributedStringHeightWithStringByWidthValue(static_cast<int>(width));
    commentLabel_->setFrame({kMargin, kIntroductionTop, width, height});
    addSubview(commentLabel_);
}

void VisitMethodView::addTip()
{
    // Placed kGap under the introduction. The tip's height is left to UniversalTip, and addTabs
    // and layOutTabs read the tip's frame afterwards.
    tip_ = UniversalTip::create({kMargin, commentLabel_->frame().maxY() + kGap, kTipWidth, 0}, tips(yGold_, tGold_),
                                kTipBackground, kit::Font::systemFont(kTipFontSize), picture("tips_3"), kTipTitle,
                                kTipTextColor);
    addSubview(tip_);
}

void VisitMethodView::addTabs()
{
    const double top = tip_->frame().maxY() + kGap;
    // One tab per method, and the tag is the method's index. chooseMethod and layOutTabs rely on
    // tag == index.
    for (std::size_t index = 0; index < visitMethods_.size(); ++index) {
        const int tag = static_cast<int>(index);
        // Tabs sit kTabStep apart. With kMargin 7 and step 77, tab 2 starts at x 161, and 73-wide
        // tabs leave 4 points between them.
        auto button = kit::Button::create({kMargin + kTabStep * tag, top, kTabWidth, kTabHeight});
        button->setBackgroundColor(kFirstTabBackground);
        button->setTitleColor(kTabTitleColor, kit::ControlState::Normal);
        button->titleLabel()->setFont(kit::Font::systemFont(kTabFontSize));
        button->setTitle(tabTitle(tag), kit::ControlState::Normal);
        // A tab's own colour shows only while it is pressed. The chosen tab gets that colour for
        // its normal state below and in chooseMethod.
        button->setTitleColor(tabColor(tag), kit::ControlState::Highlighted);
        button->setTag(tag);
        button->addTarget(self(), "onClickMethodBtn", &VisitMethodView::onClickMethodBtn,
                          kit::ControlEvents::TouchUpInside);
        btns_.push_back(button);
        addSubview(button);
    }
    // visitMethods_ is never empty here, since initViewContent returns otherwise, so btns_ has a
    // first button.
    const auto& first = btns_.front();
    // The first tab starts chosen: 2 points taller, white and framed. Its bottom becomes
    // yShareLab_, the top of the text box, so the box meets the chosen tab.
    first->setFrame({first->frame().minX(), top, kTabWidth, kChosenTabHeight});
    first->setBackgroundColor(kit::Color::white());
    first->setTitleColor(tabColor(0), kit::ControlState::Normal);
    first->setBorderWidth(kBorderWidth);
    first->setBorderColor(kBorderColor);
    yShareLab_ = first->frame().maxY();
    chooseImageUrl_ = visitMethods_.front().pic;
    chooseWebUrl_ = visitMethods_.front().url;
    // A white strip half a point inside the chosen tab's lower edge covers the box border under
    // that tab, so tab and box read as one shape. It is added after the box in addTextBox so it
    // draws above the border.
    whiteView_ = kit::View::create({first->frame().minX() + kWhiteLineInset, first->frame().maxY() - kWhiteLineInset,
                                    kWhiteLineWidth, kWhiteLineHeight});
    whiteView_->setBackgroundColor(kit::Color::white());
}

void VisitMethodView::addTextBox()
{
    text2_ = kit::Label::create({kMargin, yShareLab_, kBoxWidth, 0});
    text2_->setBackgroundColor(kit::Color::white());
    text2_->setBorderWidth(kBorderWidth);
    text2_->setBorderColor(kBorderColor);
    // The text label is a sibling laid over the box, not a subview of it: it sits at x 12 (5
    // inside the box at x 7) and 8 below the box top.
    shareLab_ = kit::Label::create({kTextInset, yShareLab_ + kTextTopInset, kTextWidth, 0});
    shareLab_->setFont(kit::Font::systemFont(kTextFontSize));
    shareLab_->setTextColor(*tabColor(0));
    shareLab_->setNumberOfLines(0);
    shareLab_->setText(visitMethods_.front().output);
    fitShareText();
    addSubview(text2_);
    addSubview(shareLab_);
    addSubview(whiteView_);
}

void VisitMethodView::fitShareText()
{
    // The frame is reset to zero height before measuring, so the fit depends only on the fixed 290
    // width. The box is then 16 taller than the text: text 54 high gives a box 70 high.
    shareLab_->setFrame({kTextInset, yShareLab_ + kTextTopInset, kTextWidth, 0});
    const kit::Size fitted = shareLab_->sizeThatFits({kTextWidth, 0});
    shareLab_->setFrame({kTextInset, yShareLab_ + kTextTopInset, kTextWidth, fitted.height});
    text2_->setFrame({kMargin, yShareLab_, kBoxWidth, fitted.height + kTextPadding});
}

std::shared_ptr<CButton> VisitMethodView::loadBtnWithFrame(const kit::Rect& frame, const std::string& title)
{
    auto button = CButton::create(frame);
    button->setBackgroundColor(kButtonColor);
    button->setNomalColor(kButtonColor);
    button->setChangeColor(kButtonTouchedColor);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::systemFont(kButtonFontSize));
    return button;
}

void VisitMethodView::addButtons()
{
    // The frames stay empty until placeButtonsAndStatistics, which needs the text box's height.
    copyBtn_ = loadBtnWithFrame({}, kCopyTitle);
    copyBtn_->addTarget(self(), "onClickCopyBtn", &VisitMethodView::onClickCopyBtn, kit::ControlEvents::TouchUpInside);
    shareBtn_ = loadBtnWithFrame({}, kShareTitle);
    shareBtn_->addTarget(self(), "onClickShareBtn", &VisitMethodView::onClickShareBtn,
                         kit::ControlEvents::TouchUpInside);
    addSubview(copyBtn_);
    addSubview(shareBtn_);
}

void VisitMethodView::addStatistics()
{
    tipLab_ = kit::Label::create();
    tipLab_->setFont(kit::Font::systemFont(kStatisticsFontSize));
    tipLab_->setTextAlignment(kit::TextAlignment::Center);
    tipLab_->setAttributedText(VisitStatistics::attributedText(visitPeople_, visitJD_));
    addSubview(tipLab_);
    // The first placement uses a 25-point gap. Every tab tap places with 50, so the statistics
    // line sits lower once a tab has been tapped.
    placeButtonsAndStatistics(kFirstStatisticsGap);
}

void VisitMethodView::placeButtonsAndStatistics(double statisticsGap)
{
    // The buttons and the statistics line hang from the box's bottom, so this must run after
    // fitShareText. Copy sits at x 7 and is 151 wide; share starts 2 points after it, at x 160.
    const double top = text2_->frame().maxY() + kGap;
    copyBtn_->setFrame({kMargin, top, kButtonWidth, kButtonHeight});
    shareBtn_->setFrame({copyBtn_->frame().maxX() + kButtonGap, top, kButtonWidth, kButtonHeight});
    const double width = ScreenMetrics::screenWidth();
    // The line spans the full screen width and is centred; its height is measured from the
    // attributed text at that width.
    const double height = tipLab_->sizeThatFits({width, 0}).height;
    tipLab_->setFrame({0, shareBtn_->frame().maxY() + statisticsGap, width, height});
}

void VisitMethodView::onClickMethodBtn(kit::Control& sender)
{
    chooseMethod(sender.tag());
}

void VisitMethodView::chooseMethod(int index)
{
    // An index outside btns_ changes nothing, not even the stored choice.
    if (index < 0 || index >= static_cast<int>(btns_.size()))
        return;
    methodIndex_ = index;
    const auto& chosen = btns_[static_cast<std::size_t>(index)];
    const std::optional<kit::Color> color = tabColor(index);
    chosen->setTitleColor(color, kit::ControlState::Normal);
    // With no colour for the index (a fifth tab or later), the text falls back to the plain tab
    // title colour.
    shareLab_->setTextColor(color.value_or(kTabTitleColor));
    const auto& method = visitMethods_[static_cast<std::size_t>(index)];
    shareLab_->setText(method.output);
    fitShareText();
    chooseImageUrl_ = method.pic;
    chooseWebUrl_ = method.url;
    // layOutTabs styles every tab from methodIndex_, so methodIndex_ must be set first. It also
    // takes the chosen look off the tab that had it.
    layOutTabs();
    placeButtonsAndStatistics(kLaterStatisticsGap);
}

void VisitMethodView::layOutTabs()
{
    const double top = tip_->frame().maxY() + kGap;
    for (const auto& button : btns_) {
        const double x = kMargin + kTabStep * button->tag();
        if (button->tag() == methodIndex_) {
            button->setFrame({x, top, kTabWidth, kChosenTabHeight});
            button->setBackgroundColor(kit::Color::white());
            button->setBorderWidth(kBorderWidth);
            button->setBorderColor(kBorderColor);
            whiteView_->setFrame({x + kWhiteLineInset, button->frame().maxY() - kWhiteLineInset, kWhiteLineWidth,
                                  kWhiteLineHeight});
            bringSubviewToFront(whiteView_);
        } else {
            button->setFrame({x, top, kTabWidth, kTabHeight});
            button->setBackgroundColor(kTabBackground);
            button->setTitleColor(kTabTitleColor, kit::ControlState::Normal);
            button->setBorderWidth(0);
        }
    }
}

void VisitMethodView::onClickCopyBtn(kit::Control& /*sender*/)
{
    // A tap before any method arrived, or on a method with empty text, reaches no one, so the copy
    // block is never handed an empty string.
    if (visitMethods_.empty() || methodIndex_ >= static_cast<int>(visitMethods_.size()))
        return;
    const std::string& text = visitMethods_[static_cast<std::size_t>(methodIndex_)].output;
    if (text.empty())
        return;
    copyCallBack_(text);
}

void VisitMethodView::onClickShareBtn(kit::Control& /*sender*/)
{
    // Unlike the copy block, the share block has no default, so it is checked here. The text is
    // read back from the label, which holds the chosen method's output.
    if (shareCallBack_ && shareLab_)
        shareCallBack_(shareLab_->text(), chooseImageUrl_, chooseWebUrl_);
}

double VisitMethodView::contentBottom() const
{
    // 0 until the content is built.
    return tipLab_ ? tipLab_->frame().maxY() : 0;
}
