#pragma once

#include "Foundation/Timer.h"
#include "UI/View.h"

#include <memory>

// The caret of a text being edited: a thin bar at the insertion point that
// blinks while it stands still, kBlinkSeconds shown and kBlinkSeconds hidden,
// on the main run loop's clock (in every mode, so it blinks while a list is
// dragged too). A text input owns one as a subview, calls show() when editing
// begins, moveTo() whenever the insertion point moves (which shows it solid
// again, as after a keystroke, and starts the blinking over) and hide() when
// editing ends. Main thread.
namespace kit {

class TextCaret : public View {
public:
    static constexpr double kWidthPoints = 2;
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr Color kColor = Color::rgb(0, 122, 255);

    static std::shared_ptr<TextCaret> create();
    explicit TextCaret(Token token);
    ~TextCaret() override;

    // Shows the caret with its top at `top` of a line `height` high, its
    // left edge at `x`, and starts the blinking over.
    void moveTo(double x, double top, double height);
    void show();
    void hide();

    // Whether the caret is in its shown phase (it may still be hidden by a
    // blink).
    bool isShown() const { return timer_ != nullptr; }

private:
    void restartBlinking();
    void stopBlinking();

    std::shared_ptr<Timer> timer_;
};

}
