/*
 * Builds a section header: a grey band as tall as the frame holds a wrapping, left-aligned title
 * label, which create keeps in titleLab_ so the caller can change it.
 */
#include "TaskHall/TBFootView.h"

#include "Graphics/Font.h"
#include "Presentation/ScreenMetrics.h"

namespace {

// The title stops 5 points short of the header's width.
constexpr double kTitleWidthInset = 5;

}

std::shared_ptr<TBFootView> TBFootView::create(const kit::Rect& frame, const std::string& titleStr)
{
    auto header = std::make_shared<TBFootView>(Token{}, frame);
    // The band takes the screen's width rather than the frame's, so it spans the screen; the
    // title's width still comes from the frame.
    auto band = kit::View::create({0, 0, ScreenMetrics::screenWidth(), frame.size.height});
    band->setBackgroundColor(kBandColor);
    header->addSubview(band);
    header->titleLab_ =
        loadLabelWithFrame({kTitleX, 0, frame.size.width - kTitleWidthInset, frame.size.height}, titleStr);
    band->addSubview(header->titleLab_);
    return header;
}

TBFootView::TBFootView(Token token, const kit::Rect& frame)
    : kit::View(token, frame)
{
}

// The label wraps at word boundaries and has no line limit, so a long title grows downward within
// the band's frame.
std::shared_ptr<kit::Label> TBFootView::loadLabelWithFrame(const kit::Rect& frame, const std::string& titleStr)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(kTitleFontSize));
    label->setTextColor(kTitleColor);
    label->setTextAlignment(kit::TextAlignment::Left);
    label->setNumberOfLines(0);
    label->setLineBreakMode(kit::LineBreakMode::WordWrap);
    label->setText(titleStr);
    return label;
}
