/*
 * Lays out one log row. The constructor builds four subviews at provisional frames, and
 * initIncomeCell() refills and repositions them from userlog_: the message, then the time just
 * under its bottom, then the rule under the time. heightFor() repeats the same measurements
 * statically, so a table can size a row without filling a cell. The two heights agree only because
 * both use messageSize() and timeSize().
 */
#include "MyAccount/IncomeCell.h"

#include "Graphics/TextFitting.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"

#include <limits>

namespace {

constexpr const char* kAmountFontName = "Helvetica-Bold";
constexpr kit::Rect kFirstAmountFrame{0, 24, 100, 14};
constexpr double kFirstTimeWidth = 100;
constexpr double kFirstTimeHeight = 12;
constexpr int kAnyNumberOfLines = -1;
constexpr int kOneLine = 1;

// Used as the bound that is not reached, so the fitted size is the text's own extent in that
// direction.
constexpr double kUnlimited = std::numeric_limits<double>::max();

// On a 320-point screen the message wraps at 260 points.
double messageWidth()
{
    return ScreenMetrics::screenWidth() - IncomeCell::kMessageWidthInsetPoints;
}

// The message wrapped over as many lines as it needs, as its label shows it.
kit::Size messageSize(const std::string& message)
{
    // Both placeMessage() and heightFor() measure through this, so the label's height and the
    // row's height come from one calculation.
    return kit::TextFitting::size(message, kit::Font::systemFont(IncomeCell::kMessageFontSize),
                                  {messageWidth(), kUnlimited}, kit::LineBreakMode::WordWrap, kAnyNumberOfLines);
}

kit::Size timeSize(const std::string& time)
{
    // One line with unbounded width, so the width returned is the time text's natural width.
    return kit::TextFitting::size(time, kit::Font::systemFont(IncomeCell::kTimeFontSize), {kUnlimited, kUnlimited},
                                  kit::LineBreakMode::TruncateTail, kOneLine);
}

}

std::shared_ptr<IncomeCell> IncomeCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<IncomeCell>(Token{}, reuseIdentifier);
    // The labels are converted to View pointers so that they fit in one initializer list with the
    // separator view.
    for (const std::shared_ptr<kit::View>& part :
         {std::shared_ptr<kit::View>(cell->commentLab_), std::shared_ptr<kit::View>(cell->beanValue_),
          std::shared_ptr<kit::View>(cell->timeLab_), cell->separentLabel_}) {
        cell->contentView()->addSubview(part);
    }
    return cell;
}

// Members initialise in declaration order, so commentLab_ exists when timeLab_ reads its frame,
// and timeLab_ exists when separentLabel_ reads its frame. Reordering the fields in the header
// would break these reads. The message starts 0 high, so these first frames are placeholders until
// initIncomeCell() runs.
IncomeCell::IncomeCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
    , commentLab_(MarvikLabel::create({kMarginPoints, kMessageTopPoints, messageWidth(), 0}, "",
                                      kit::Font::systemFont(kMessageFontSize), kMessageColor,
                                      kit::TextAlignment::Left, kAnyNumberOfLines))
    , beanValue_(MarvikLabel::create(kFirstAmountFrame, "", kit::Font::named(kAmountFontName, kAmountFontSize),
                                     std::nullopt, kit::TextAlignment::Right, kOneLine))
    , timeLab_(MarvikLabel::create({kMarginPoints, commentLab_->frame().maxY() + kBottomPoints, kFirstTimeWidth,
                                    kFirstTimeHeight},
                                   "", kit::Font::systemFont(kTimeFontSize), kTimeColor, kit::TextAlignment::Left,
                                   kOneLine))
    , separentLabel_(kit::View::create({0, timeLab_->frame().maxY() + kBottomPoints, ScreenMetrics::screenWidth(),
                                        kRuleHeightPoints}))
{
    separentLabel_->setBackgroundColor(kRuleColor);
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(kit::Color::clear());
}

void IncomeCell::initIncomeCell()
{
    // Order matters: placeTime() reads the message's new bottom, and placeRule() reads the time's
    // new bottom.
    colourAmount();
    placeMessage();
    placeAmount();
    placeTime();
    placeRule();
}

void IncomeCell::colourAmount()
{
    // The colour is chosen by the first character: "+12" is red, "-5" green, "12" or an empty
    // value black.
    const std::string& value = userlog_.value();
    if (value.starts_with('+'))
        beanValue_->setTextColor(kIncomeColor);
    else if (value.starts_with('-'))
        beanValue_->setTextColor(kSpendingColor);
    else
        beanValue_->setTextColor(kUnsignedColor);
}

void IncomeCell::placeMessage()
{
    commentLab_->setText(userlog_.message());
    const kit::Rect frame = commentLab_->frame();
    const kit::Size fitted = messageSize(userlog_.message());
    // Keeps the label's origin, resets the width to messageWidth() and takes the height from
    // messageSize().
    commentLab_->setFrame({frame.minX(), frame.minY(), messageWidth(), fitted.height});
}

void IncomeCell::placeAmount()
{
    beanValue_->setText(userlog_.value());
    const kit::Size fitted =
        beanValue_->sizeThatFits({std::numeric_limits<double>::max(), std::numeric_limits<double>::max()});
    // Right-aligned by hand: on a 320-point screen a 40-point-wide amount sits at x 273. Its top
    // stays at 20 whatever the message's height.
    beanValue_->setFrame({ScreenMetrics::screenWidth() - fitted.width - kMarginPoints, kAmountTopPoints,
                          fitted.width, fitted.height});
}

void IncomeCell::placeTime()
{
    timeLab_->setText(userlog_.time());
    const kit::Size fitted = timeSize(userlog_.time());
    // The time sits 5 points below the message, so a longer message pushes it down.
    timeLab_->setFrame({timeLab_->frame().minX(), commentLab_->frame().maxY() + kTimeGapPoints, fitted.width,
                        fitted.height});
}

void IncomeCell::placeRule()
{
    const kit::Rect frame = separentLabel_->frame();
    // The rule sits 9 points below the time and is 0.5 high, so it ends at 9.5, inside the 10
    // points that heightFor() leaves below the time.
    separentLabel_->setFrame({frame.minX(), timeLab_->frame().maxY() + kRuleGapPoints, frame.width(), frame.height()});
}

double IncomeCell::heightFor(const UserLog& userlog)
{
    // A 34-point message and a 13-point time give 10 + 34 + 5 + 13 + 10 = 72.
    return kMessageTopPoints + messageSize(userlog.message()).height + kTimeGapPoints + timeSize(userlog.time()).height +
           kBottomPoints;
}

double IncomeCell::getIncomeCellHeight() const
{
    // Meaningful only after initIncomeCell(); before it, this is the bottom of the constructor's
    // placeholder frames.
    return timeLab_->frame().maxY() + kBottomPoints;
}

void IncomeCell::setSelected(bool selected, kit::Animated animated)
{
    kit::TableViewCell::setSelected(selected, animated);
}
