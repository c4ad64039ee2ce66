/*
 * Shows the two unconfirmed-outcome notices as status-bar toasts with one shared image. The
 * resumed notice appears only when ActionRequest::resumePending() returns true.
 */
#include "Presentation/ActionNotice.h"

#include "Graphics/Image.h"
#include "Presentation/StatusBar.h"
#include "UI/Screen.h"
#include "Wire/ActionRequest.h"

namespace {

constexpr const char* kToastImage = "laba.png";

void toast(const char* text)
{
    StatusBar::showTipMessageWithStatus(text, kit::Image::named(kToastImage, kit::Screen::main().scale()));
}

}

void ActionNotice::tellUnknown()
{
    toast(kUnknownText);
}

void ActionNotice::resumePending()
{
    if (ActionRequest::resumePending())
        toast(kResumedText);
}
