#pragma once

#include "Foundation/Value.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

#include <memory>

// One common question: its title in dark grey over its answer in orange,
// both wrapped at the screen's width less 14 points. The cell shows only the
// entry it was last given, so a reused cell never keeps another's lines.
class QuestionCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "questCell";
    static constexpr double kMarginPoints = 7;
    static constexpr double kTitleTopPoints = 10;
    static constexpr double kAnswerGapPoints = 8;
    static constexpr double kBottomPoints = 8;
    static constexpr double kFontSize = 14;
    static constexpr kit::Color kTitleColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kAnswerColor = kit::Color::rgb(255, 170, 25);

    static std::shared_ptr<QuestionCell> create();

    QuestionCell(Token token, std::string reuseIdentifier);

    const kit::Value& dataDic() const { return dataDic_; }
    void setDataDic(kit::Value entry) { dataDic_ = std::move(entry); }

    void initCommonQuestionCellWith();
    double getQuestCellHeight() const { return height_; }

    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }

private:
    static void placeWrapped(kit::Label& label, const std::string& text, double top);

    kit::Value dataDic_;
    double height_ = 0;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
};
