/*
 * Lays out one question cell: two wrapping labels stacked in the content view, the answer under
 * the title. setDataDic must come before initCommonQuestionCellWith, which sizes both labels from
 * the entry's "Title" and "Content" and records the height the table reads.
 */
#include "Community/QuestionCell.h"

#include "Presentation/ScreenMetrics.h"

#include <limits>

std::shared_ptr<QuestionCell> QuestionCell::create()
{
    auto cell = std::make_shared<QuestionCell>(Token{}, kReuseIdentifier);
    cell->contentView()->addSubview(cell->titleLabel_);
    cell->contentView()->addSubview(cell->contentLabel_);
    return cell;
}

QuestionCell::QuestionCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
    , titleLabel_(kit::Label::create())
    , contentLabel_(kit::Label::create())
{
    for (const auto& label : {titleLabel_, contentLabel_}) {
        label->setFont(kit::Font::systemFont(kFontSize));
        // Zero lines lets each label wrap to as many lines as its text needs.
        label->setNumberOfLines(0);
    }
    titleLabel_->setTextColor(kTitleColor);
    contentLabel_->setTextColor(kAnswerColor);
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
}

void QuestionCell::placeWrapped(kit::Label& label, const std::string& text, double top)
{
    const double width = ScreenMetrics::screenWidth() - 2 * kMarginPoints;
    label.setText(text);
    // The width is capped at the screen less both margins and the height is left open, so the
    // fitted size is that of the wrapped text; on a 320-point screen the labels wrap at 306
    // points.
    const kit::Size fitted = label.sizeThatFits({width, std::numeric_limits<double>::max()});
    label.setFrame({kMarginPoints, top, fitted.width, fitted.height});
}

void QuestionCell::initCommonQuestionCellWith()
{
    placeWrapped(*titleLabel_, dataDic_["Title"].stringValue(), kTitleTopPoints);
    // The answer starts kAnswerGapPoints below the title, so a title 20 points high puts it at 10
    // + 20 + 8 = 38.
    placeWrapped(*contentLabel_, dataDic_["Content"].stringValue(), titleLabel_->frame().maxY() + kAnswerGapPoints);
    // getQuestCellHeight reads 0 until this runs.
    height_ = contentLabel_->frame().maxY() + kBottomPoints;
}
