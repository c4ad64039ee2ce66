#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/KeptStyledTextLayout.h"
#include "Graphics/StyledTextLayout.h"
#include "UI/AttributedText.h"
#include "UI/Label.h"

#include <memory>
#include <string>
#include <vector>

// A label of any number of lines that draws its attString itself: the runs
// wrapped at words into its bounds from the top, in their own colours, fonts
// and underlines (the label's font and text colour where a run has none);
// lines below the first that do not fit in the height are left out. setText() replaces
// attString by a plain copy of the text, after which ranges of it can be
// coloured, given another font or underlined. Ranges count UTF-16 units, as
// the platform counts text. The label keeps its layout between frames
// (KeptStyledTextLayout): drawing unchanged text again lays nothing out.
class AttributedLabel : public kit::Label {
public:
    // The height the measuring frame is laid out in.
    static constexpr int kMeasuringFrameHeightPoints = 1000;

    static std::shared_ptr<AttributedLabel> create(const kit::Rect& frame = {});

    AttributedLabel(Token token, const kit::Rect& frame);

    // Also replaces attString by a plain copy (none for an empty text).
    void setText(std::string text) override;
    using kit::Label::setFont;

    // Each does nothing unless 0 <= index <= (length of text) - 1, length >= 0
    // and index + length <= (length of text).
    void setColor(const kit::Color& color, int fromIndex, int length);
    void setFont(const kit::Font& font, int fromIndex, int length);
    // The platform's underline style number (see kit::TextRun).
    void setStyle(int style, int fromIndex, int length);

    // The height the text takes wrapped in `width`, measured as the platform
    // does: laid into a frame of that width and 1000 points height, it is
    // 1001 minus the last line's baseline height above the frame's bottom
    // (truncated) plus that line's descent (truncated). 0 for no text.
    int getAttributedStringHeightWithStringByWidthValue(int width) const;

    const kit::AttributedText& attString() const { return attString_; }
    void setAttString(kit::AttributedText attString);

    void drawRect(kit::GraphicsContext& context, const kit::Rect& rect) override;

private:
    bool isValidRange(int fromIndex, int length) const;
    std::vector<kit::StyledSpan> spans() const;

    kit::AttributedText attString_;
    kit::KeptStyledTextLayout keptLayout_;
};
