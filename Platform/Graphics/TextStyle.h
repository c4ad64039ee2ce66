#pragma once

// How a block of text is broken into lines and placed in its box; shared by
// the measurers and by BitmapContext so that a text draws the way it was
// measured.
namespace kit {

// WordWrap and CharacterWrap break lines at word or character boundaries.
// The other modes also break at words when more than one line is allowed;
// on the last allowed line Clip cuts the text off at the box's edge and the
// Truncate modes replace what does not fit with "…". With a single line
// (maxLines 1) nothing wraps.
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

enum class TextAlignment { Left, Center, Right };

constexpr bool isTruncating(LineBreakMode mode)
{
    return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
           mode == LineBreakMode::TruncateMiddle;
}

}
