#pragma once

#include "Graphics/Color.h"
#include "Presentation/AttributedLabel.h"
#include "Presentation/CButton.h"
#include "Presentation/UniversalTip.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "Wire/MyCenterUI.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first page of the invitation screen, "邀请方法": once its screen has
// the ways to invite (MyCenterUI/GetInviteInfo) it shows from the top the introduction with its highlighted
// numbers, the reward rules, one tab per method ("内容一" to "内容四"), the
// chosen method's text in a framed box, the buttons "复制" (hand the text to
// the copy block) and "分享" (hand the text, the picture address and the
// link to the share block), and the statistics line. The screen copies and
// shares; the view reports the taps.
//
// The view is empty until its screen hands it a reply with flag 1
// (showInfo), and stays empty when that reply brings no method at all; the
// screen sends the request.
//
// codeUrl() is the first method's link, the link of the screen's QR code;
// nothing until it has arrived. Main thread only.
class VisitMethodView : public kit::View {
public:
    using ShareCallBack = std::function<void(const std::string& text, const std::optional<std::string>& imageUrl,
                                             const std::optional<std::string>& webUrl)>;

    static constexpr double kMargin = 7;
    static constexpr double kTabStep = 77;
    static constexpr double kTabWidth = 73;
    static constexpr double kTabHeight = 24;
    static constexpr double kChosenTabHeight = 26;
    static constexpr double kBoxWidth = 304;
    static constexpr double kTextWidth = 290;
    static constexpr double kTipWidth = 306;
    static constexpr double kButtonWidth = 151;
    static constexpr double kButtonHeight = 40;
    static constexpr double kBorderWidth = 0.5;
    static constexpr double kFirstStatisticsGap = 25;
    static constexpr double kLaterStatisticsGap = 50;

    static constexpr kit::Color kBorderColor = kit::Color::rgb(173, 173, 173);
    static constexpr kit::Color kFirstTabBackground = kit::Color::rgb(235, 235, 235);
    static constexpr kit::Color kTabBackground = kit::Color::rgb(248, 248, 248);
    static constexpr kit::Color kTabTitleColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kTipBackground = kit::Color::rgb(255, 250, 230);
    static constexpr kit::Color kTipTextColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kButtonColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kButtonTouchedColor = kit::Color::rgb(139, 183, 76);

    static constexpr const char* kCopyTitle = "复制";
    static constexpr const char* kShareTitle = "分享";
    static constexpr const char* kTipTitle = "邀请说明:";

    static std::shared_ptr<VisitMethodView> create(const kit::Rect& frame);

    VisitMethodView(Token token, const kit::Rect& frame);

    // The title and highlight colour of tab `index`; a fifth or later tab
    // has neither.
    static std::optional<std::string> tabTitle(int index);
    static std::optional<kit::Color> tabColor(int index);
    // The reward rules with the beans for an installation and a first task.
    static std::vector<std::string> tips(int yGold, int tGold);

    const ShareCallBack& shareCallBack() const { return shareCallBack_; }
    void setShareCallBack(ShareCallBack callBack) { shareCallBack_ = std::move(callBack); }
    // Told the chosen method's text when "复制" is tapped.
    void setCopyCallBack(std::function<void(const std::string& text)> callBack) { copyCallBack_ = std::move(callBack); }
    const std::optional<std::string>& codeUrl() const { return codeUrl_; }
    void setCodeUrl(std::optional<std::string> url) { codeUrl_ = std::move(url); }

    // What GetInviteInfo replied; nothing (a refused request) changes nothing.
    void showInfo(const std::optional<MyCenterUI::InviteInfo>& info);
    void initViewContent();
    void onClickMethodBtn(kit::Control& sender);
    void onClickCopyBtn(kit::Control& sender);
    void onClickShareBtn(kit::Control& sender);

    int methodIndex() const { return methodIndex_; }
    const std::vector<MyCenterUI::InviteMethod>& visitMethods() const { return visitMethods_; }
    const std::shared_ptr<AttributedLabel>& commentLabel() const { return commentLabel_; }
    const std::shared_ptr<UniversalTip>& tip() const { return tip_; }
    const std::vector<std::shared_ptr<kit::Button>>& btns() const { return btns_; }
    const std::shared_ptr<kit::Label>& text2() const { return text2_; }
    const std::shared_ptr<kit::Label>& shareLab() const { return shareLab_; }
    const std::shared_ptr<CButton>& copyBtn() const { return copyBtn_; }
    const std::shared_ptr<CButton>& shareBtn() const { return shareBtn_; }
    const std::shared_ptr<kit::Label>& tipLab() const { return tipLab_; }
    // The bottom of the statistics line: how tall the content is.
    double contentBottom() const;

private:
    std::shared_ptr<VisitMethodView> self();
    void addIntroduction();
    void addTip();
    void addTabs();
    void addTextBox();
    void addButtons();
    void addStatistics();
    void chooseMethod(int index);
    void layOutTabs();
    void fitShareText();
    void placeButtonsAndStatistics(double statisticsGap);
    std::shared_ptr<CButton> loadBtnWithFrame(const kit::Rect& frame, const std::string& title);

    ShareCallBack shareCallBack_;
    std::function<void(const std::string&)> copyCallBack_ = [](const std::string&) {};
    std::optional<std::string> codeUrl_;
    std::string infor_;
    std::vector<MyCenterUI::InviteMethod> visitMethods_;
    int visitPeople_ = 0;
    int visitJD_ = 0;
    int yGold_ = 0;
    int tGold_ = 0;
    int methodIndex_ = 0;
    std::optional<std::string> chooseImageUrl_ = std::string();
    std::optional<std::string> chooseWebUrl_;

    std::shared_ptr<AttributedLabel> commentLabel_;
    std::shared_ptr<UniversalTip> tip_;
    std::vector<std::shared_ptr<kit::Button>> btns_;
    std::shared_ptr<kit::View> whiteView_;
    std::shared_ptr<kit::Label> text2_;
    std::shared_ptr<kit::Label> shareLab_;
    std::shared_ptr<CButton> copyBtn_;
    std::shared_ptr<CButton> shareBtn_;
    std::shared_ptr<kit::Label> tipLab_;
    double yShareLab_ = 0;
};
