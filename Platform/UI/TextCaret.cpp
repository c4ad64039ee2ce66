/*
 * A bar view that blinks by toggling its own hidden flag on a repeating timer. isShown() reports
 * whether that timer exists. Each move or show replaces the timer, so blinking restarts from the
 * visible phase.
 */
#include "UI/TextCaret.h"

#include "Foundation/RunLoop.h"

namespace kit {

std::shared_ptr<TextCaret> TextCaret::create()
{
    return std::make_shared<TextCaret>(Token{});
}

TextCaret::TextCaret(Token token) : View(token, {})
{
    setBackgroundColor(kColor);
    setUserInteractionEnabled(false);
    setHidden(true);
}

TextCaret::~TextCaret()
{
    stopBlinking();
}

void TextCaret::moveTo(double x, double top, double height)
{
    const Rect place{x, top, kWidthPoints, height};
    // An unchanged frame keeps the current blink phase.
    if (place == frame())
        return;
    setFrame(place);
    if (isShown())
        restartBlinking();
}

void TextCaret::show()
{
    restartBlinking();
}

void TextCaret::hide()
{
    stopBlinking();
    setHidden(true);
}

void TextCaret::restartBlinking()
{
    stopBlinking();
    setHidden(false);
    // Captured weakly so that the caret can be destroyed while its timer is still scheduled.
    std::weak_ptr<TextCaret> weak = std::static_pointer_cast<TextCaret>(shared_from_this());
    timer_ = Timer::create(kBlinkSeconds, true, [weak](Timer&) {
        if (const auto caret = weak.lock())
            caret->setHidden(!caret->isHidden());
    });
    RunLoop::main().addTimer(timer_, Mode::Common);
}

void TextCaret::stopBlinking()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
}

}
