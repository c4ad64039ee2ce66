/*
 * Shows a status-bar toast with the speaker image, either for an unknown action or when a pending
 * action resumes.
 */
#include "ScreenWire/ActionNotice.h"

#include "Graphics/Image.h"
#include "LB_Utilities/StatusBar.h"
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
    // The toast shows only when a pending request was actually resumed.
    if (ActionRequest::resumePending())
        toast(kResumedText);
}
