#pragma once

#include <optional>

// Where the composer's text view ends and its content block (photos, send
// button, tips) stands, in the coordinates of the scroll area that holds
// them, given the text's height and the keyboard's top edge. The block
// follows the text down, but never under the keyboard: when it would reach
// below the keyboard's top it stands with its bottom kKeyboardGapPoints
// above it and the text view is cut short to end at the block (the text
// then scrolls inside it). Without a keyboard the block simply follows.
class ComposerLayout {
public:
    static constexpr double kBlockHeightPoints = 131;
    static constexpr double kKeyboardGapPoints = 18.5;
    // A keyboard that moves to less than this above the block's bottom
    // pushes the block up.
    static constexpr double kKeyboardSlackPoints = 16.5;
    static constexpr double kCaretMarginPoints = 7;

    struct Frames {
        double textViewHeight;
        double blockTop;

        bool operator==(const Frames&) const = default;
    };

    // After the text changed: the text view takes `contentHeight`.
    static Frames afterTextChange(double textViewTop, double contentHeight, std::optional<double> keyboardTop);
    // After the keyboard moved: the block's new top, or nothing when it may stay.
    static std::optional<double> blockTopAfterKeyboardMove(double blockTop, double keyboardTop);
    // How far the text view scrolls down so that the caret shows: the
    // caret's overlap below the visible part plus kCaretMarginPoints, or 0.
    static double caretScroll(double visibleTop, double visibleHeight, double caretBottom);
};
