#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/Window.h"

#include <functional>
#include <memory>
#include <string>

// What alerts and action sheets share: an alert-level window over the whole
// screen whose dimmed background is the backdrop, fading in and out, and
// the panel's buttons. By default the window takes no touch while it fades
// in, as a control presented under a finger takes none of that finger's
// clicks: the second click of a double-click that opened it never reaches its
// buttons (it reaches what lies under the window). A window that absorbs
// touches while it fades in takes them all, and its disabled buttons answer
// none. A disabled button's title is grey.
namespace kit {

class AlertChrome {
public:
    static constexpr double kBackdropAlpha = 0.4;
    static constexpr double kFadeSeconds = 0.2;
    static constexpr double kButtonHeightPoints = 44;
    static constexpr double kButtonFontSize = 17;
    static constexpr Color kButtonColor = Color::rgb(0, 122, 255);
    static constexpr Color kDestructiveColor = Color::rgb(255, 59, 48);
    static constexpr Color kDisabledColor = Color::rgb(170, 170, 175);
    static constexpr Color kSeparatorColor = Color::withWhite(0.8);

    enum class ButtonStyle { Default, Cancel, Destructive };
    // What the window does with a touch while it fades in.
    enum class TouchesWhileFading { PassThrough, Absorbed };

    // A hidden alert-level window with the dimmed backdrop.
    static std::shared_ptr<Window> makeBackdropWindow();
    // Shows the window, fading it in; `shown` runs once it has faded in fully
    // (not when the fade was cut short).
    static void fadeIn(const std::shared_ptr<Window>& window,
                       TouchesWhileFading touches = TouchesWhileFading::PassThrough,
                       std::function<void()> shown = {});
    // Fades the window out when animated, then hides it and runs `done`;
    // at once otherwise.
    static void fadeOut(const std::shared_ptr<Window>& window, bool animated, std::function<void()> done);

    // A button with a hairline along its top edge; `tapped` runs on touch up inside.
    static std::shared_ptr<Button> makeButton(const std::string& title, ButtonStyle style, const Rect& frame,
                                              std::function<void()> tapped);
};

}
