/*
 * Lays out the view's text and caret, and forwards EditableText's questions and reports to the
 * delegate, with each question answering yes when there is no delegate. A shown label holds the
 * text while a hidden label measures it. relayoutText() turns that measurement into the label's
 * and selection band's frames, the content size and the caret's place. setText(), setFont() and a
 * width change in layoutSubviews() each call it.
 */
#include "UI/TextView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Text.h"
#include "Graphics/TextMeasurer.h"
#include "UI/Touch.h"
#include "UI/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace kit {

namespace {

constexpr const char* kLineFeed = "\n";
// Stands for the empty line that a line feed at the end begins, so that it
// is measured.
constexpr const char* kEmptyLineStandIn = " ";

}

std::shared_ptr<TextView> TextView::create(const Rect& frame)
{
    auto view = std::make_shared<TextView>(Token{}, frame);
    view->addSubview(view->selectionBand());
    view->addSubview(view->label_);
    view->addSubview(view->caret());
    view->relayoutText();
    return view;
}

TextView::TextView(Token token, const Rect& frame)
    : ScrollView(token, frame), label_(Label::create()), measurer_(Label::create())
{
    measurer_->setNumberOfLines(0);
    label_->setFont(Font::systemFont(kDefaultFontSize));
    label_->setNumberOfLines(0);
    label_->setUserInteractionEnabled(false);
    setShowsHorizontalScrollIndicator(false);
}

void TextView::setText(std::string text)
{
    storeText(std::move(text));
    if (relayoutText()) {
        if (const auto watcher = delegate()) {
            watcher->textViewDidChangeContentHeight(*this, contentSize().height);
        }
    }
}

void TextView::setFont(const Font& font)
{
    label_->setFont(font);
    relayoutText();
}

double TextView::wrapWidth() const
{
    return std::max(0.0, bounds().width() - 2 * kLinePaddingPoints);
}

std::string TextView::measuredText() const
{
    // An empty text or a final line feed gets a space appended so that the empty line is measured:
    // "ab\n" is measured as "ab\n " and counts two lines.
    if (text().empty() || text().ends_with(kLineFeed)) {
        return text() + kEmptyLineStandIn;
    }
    return text();
}

bool TextView::relayoutText()
{
    measurer_->setFont(label_->font());
    measurer_->setText(measuredText());
    const Size textSize = measurer_->sizeThatFits({wrapWidth(), std::numeric_limits<double>::max()});
    label_->setText(text());
    label_->setFrame({kLinePaddingPoints, kTextInsetPoints, wrapWidth(), textSize.height});
    selectionBand()->setFrame(
        {kLinePaddingPoints, kTextInsetPoints, std::min(textSize.width, wrapWidth()), textSize.height});
    const double height = textSize.height + 2 * kTextInsetPoints;
    // Compared before setContentSize() replaces the old height.
    const bool changed = height != contentSize().height;
    setContentSize({bounds().width(), height});
    // The caret is placed last because caretRect() reads the content height set just above.
    const Rect insertionPoint = caretRect();
    caret()->moveTo(insertionPoint.minX(), insertionPoint.minY(), insertionPoint.height());
    return changed;
}

Rect TextView::caretRect() const
{
    const double lineHeight = label_->font().lineHeight();
    const double bottom = contentSize().height - kTextInsetPoints;
    // The caret sits on the last line, with its bottom at the lower inset. x is capped so that a
    // full last line keeps the caret inside the bounds, and it never goes below 0.
    const double x = std::min(kLinePaddingPoints + lastLineWidth(), bounds().width() - TextCaret::kWidthPoints);
    return {std::max(0.0, x), bottom - lineHeight, TextCaret::kWidthPoints, lineHeight};
}

double TextView::lastLineWidth() const
{
    const std::string_view whole = text();
    const std::size_t lineFeed = whole.rfind(kLineFeed);
    // Only the text after the last line feed can wrap onto the last line; a final line feed leaves
    // it empty and puts the caret at the line start.
    const std::string_view paragraph = lineFeed == std::string_view::npos ? whole : whole.substr(lineFeed + 1);
    if (paragraph.empty()) {
        return 0;
    }
    const auto measurer = TextMeasurer::current();
    const Font& font = label_->font();
    const double width = wrapWidth();
    const auto linesOf = [&](std::string_view part) {
        // Lines are the measured height divided by the line height, rounded: 42.9 over 14.3 gives
        // 3.
        return std::lround(measurer->sizeOfText(part, font, width).height / font.lineHeight());
    };
    const long lines = linesOf(paragraph);
    std::size_t lineStart = 0;
    if (lines > 1) {
        // The last line begins after the longest start of the paragraph that
        // takes fewer lines, moved back to the start of a word cut there.
        std::vector<std::size_t> ends;
        std::size_t end = 0;
        for (const auto& character : Text::graphemeClusters(paragraph)) {
            // Each entry is the byte offset after a grapheme cluster, so no prefix splits a
            // character.
            ends.push_back(end += character.size());
        }
        // partition_point treats prefix line counts as never shrinking and finds the first prefix
        // with as many lines as the paragraph. E.g. with 2 lines, if 20 bytes take 1 line and 21
        // take 2, lineStart becomes 20.
        const auto fewer = std::partition_point(ends.begin(), ends.end(), [&](std::size_t prefix) {
            return linesOf(paragraph.substr(0, prefix)) < lines;
        });
        lineStart = fewer == ends.begin() ? 0 : *(fewer - 1);
        const auto isWordByte = [](char byte) { return std::isalnum(static_cast<unsigned char>(byte)) != 0; };
        const std::size_t wordStart = paragraph.find_last_of(' ', lineStart);
        // A cut between two alphanumeric bytes moves back to just after the last space at or
        // before it, so the cut word counts with the last line; with no space, the cut stays.
        if (lineStart < paragraph.size() && isWordByte(paragraph[lineStart]) && lineStart > 0 &&
            isWordByte(paragraph[lineStart - 1]) && wordStart != std::string_view::npos) {
            lineStart = wordStart + 1;
        }
    }
    std::string_view lastLine = paragraph.substr(lineStart);
    // Leading spaces are dropped. find_first_not_of gives npos for a line of spaces only, and the
    // min turns that into an empty line.
    lastLine.remove_prefix(std::min(lastLine.find_first_not_of(' '), lastLine.size()));
    return std::min(width, measurer->sizeOfLine(lastLine, font).width);
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (label_->frame().width() != wrapWidth()) {
        relayoutText();
    }
}

bool TextView::editingMayBegin()
{
    const auto watcher = delegate();
    return !watcher || watcher->textViewShouldBeginEditing(*this);
}

void TextView::editingDidBegin()
{
    if (const auto watcher = delegate()) {
        watcher->textViewDidBeginEditing(*this);
    }
}

bool TextView::editingMayEnd()
{
    const auto watcher = delegate();
    return !watcher || watcher->textViewShouldEndEditing(*this);
}

void TextView::editingDidEnd()
{
    if (const auto watcher = delegate()) {
        watcher->textViewDidEndEditing(*this);
    }
}

bool TextView::changeMayBeMade(TextRange range, const std::string& replacement)
{
    const auto watcher = delegate();
    return !watcher || watcher->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement);
}

void TextView::changeWasMade()
{
    if (const auto watcher = delegate()) {
        watcher->textViewDidChange(*this);
    }
    NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
}

void TextView::returnKeyPressed()
{
    insertText(kLineFeed);
}

void TextView::touchesEnded(const Touches& touches)
{
    ScrollView::touchesEnded(touches);
    // A touch that ended a drag, or that lands while the content still glides, only scrolls; a
    // plain tap makes the view first responder.
    if (!isDragging() && !isDecelerating()) {
        becomeFirstResponder();
    }
}

void TextView::willMoveToWindow(const std::shared_ptr<Window>& newWindow)
{
    ScrollView::willMoveToWindow(newWindow);
    windowWillChange(newWindow);
}

}
