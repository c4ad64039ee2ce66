/*
 * Makes MarvikLabel instances with every look setting applied in one call; the class adds nothing
 * beyond its constructor.
 */
#include "Presentation/MarvikLabel.h"

#include <algorithm>

std::shared_ptr<MarvikLabel> MarvikLabel::create(const kit::Rect& frame, std::optional<std::string> text,
                                                 const kit::Font& font, std::optional<kit::Color> textColor,
                                                 kit::TextAlignment alignment, int numberLines)
{
    auto label = std::make_shared<MarvikLabel>(Token{}, frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setText(text.value_or(""));
    label->setTextColor(textColor.value_or(kit::Color::black()));
    label->setFont(font);
    label->setTextAlignment(alignment);
    // Negative counts are clamped to 0, so -1 becomes 0, which the next line treats as unlimited
    // and word-wrapped.
    label->setNumberOfLines(std::max(numberLines, 0));
    // The mode is chosen from the stored count, after clamping.
    label->setLineBreakMode(label->numberOfLines() == 0 ? kit::LineBreakMode::WordWrap
                                                        : kit::LineBreakMode::TruncateTail);
    return label;
}

MarvikLabel::MarvikLabel(Token token, const kit::Rect& frame) : kit::Label(token, frame) {}
