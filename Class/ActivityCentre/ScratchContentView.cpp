/*
 * Draws the scratch screen's prize table, a clear view that paints two strings per cell from the
 * award names and the prize texts. Both lists are replaced whole by their setters, and each setter
 * asks for a redraw. drawRect walks a fixed grid of kRows × kColumns cells and fills only those
 * cells whose index is present in each list.
 */
#include "ActivityCentre/ScratchContentView.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Font.h"

#include <algorithm>

namespace {

// Cell geometry in points: each column starts 100 to the right of the last, each row 22 below; a
// prize sits 40 to the right of its name, and both lie in an 80 × 11 box.
constexpr double kColumnPitch = 100;
constexpr double kRowPitch = 22;
constexpr double kFirstRowTop = 16;
constexpr double kPrizeInset = 40;
constexpr double kCellWidth = 80;
constexpr double kCellHeight = 11;
constexpr double kNameAlpha = 0.5;

std::string withoutBlanks(std::string text)
{
    // Removes plain spaces only, so the spaced level names fit the 80-point cell.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}

std::shared_ptr<ScratchContentView> ScratchContentView::create(const kit::Rect& frame)
{
    return std::make_shared<ScratchContentView>(Token{}, frame);
}

ScratchContentView::ScratchContentView(Token token, const kit::Rect& frame) : kit::View(token, frame)
{
    // Clear, so the background picture behind the table shows through.
    setBackgroundColor(kit::Color::clear());
}

void ScratchContentView::setAwards(std::vector<std::string> awards)
{
    awards_ = std::move(awards);
    setNeedsDisplay();
}

void ScratchContentView::setScratchContents(std::vector<std::string> prizes)
{
    prizes_ = std::move(prizes);
    setNeedsDisplay();
}

void ScratchContentView::drawRect(kit::GraphicsContext& context, const kit::Rect&)
{
    const kit::Font font = kit::Font::boldSystemFont(kFontSize);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Fills row by row: level 1 at top left, level 2 at top right, level 3 below level 1.
            // For example, row 1, column 0 gives index 2, top 16 + 22 = 38, the name at x 0 and
            // the prize at x 40.
            const auto index = static_cast<std::size_t>(row * kColumns + column);
            const double top = kFirstRowTop + kRowPitch * row;
            // The two lists are checked separately, so a cell can show a name with no prize, or
            // the other way round, while the service data is still missing.
            if (index < awards_.size())
                context.drawText(withoutBlanks(awards_[index]), font, kit::Color::white().withAlpha(kNameAlpha),
                                 {kColumnPitch * column, top, kCellWidth, kCellHeight});
            if (index < prizes_.size())
                context.drawText(prizes_[index], font, kit::Color::white(),
                                 {kPrizeInset + kColumnPitch * column, top, kCellWidth, kCellHeight});
        }
    }
}
