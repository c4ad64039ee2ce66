/*
 * Pure arithmetic in the scroll area's coordinates; no view is touched, so the screen applies the
 * returned values itself.
 */
#include "Community/ComposerLayout.h"

namespace {

double blockTopAbove(double keyboardTop)
{
    // With the keyboard's top at 400: 400 − 18.5 − 131 gives a block top of 250.5.
    return keyboardTop - ComposerLayout::kKeyboardGapPoints - ComposerLayout::kBlockHeightPoints;
}

}

ComposerLayout::Frames ComposerLayout::afterTextChange(double textViewTop, double contentHeight,
                                                       std::optional<double> keyboardTop)
{
    Frames frames{contentHeight, textViewTop + contentHeight};
    // Text view top 10 and content 300 give a block top of 310 and a bottom of 441, which passes a
    // keyboard at 400. So the block moves to 250.5 and the text view is cut to 240.5.
    if (keyboardTop && frames.blockTop + kBlockHeightPoints > *keyboardTop) {
        frames.blockTop = blockTopAbove(*keyboardTop);
        frames.textViewHeight = frames.blockTop - textViewTop;
    }
    return frames;
}

std::optional<double> ComposerLayout::blockTopAfterKeyboardMove(double blockTop, double keyboardTop)
{
    if (keyboardTop - (blockTop + kBlockHeightPoints) < kKeyboardSlackPoints)
        return blockTopAbove(keyboardTop);
    return std::nullopt;
}

double ComposerLayout::caretScroll(double visibleTop, double visibleHeight, double caretBottom)
{
    const double overlap = caretBottom - (visibleTop + visibleHeight);
    return overlap > 0 ? overlap + kCaretMarginPoints : 0;
}
