/*
 * Shows the refusal text and icon, at the main screen's scale, through the toast queue.
 */
#include "Community/CommentRateNotice.h"

#include "Graphics/Image.h"
#include "Presentation/ToastQueue.h"
#include "UI/Screen.h"

void CommentRateNotice::tell()
{
    ToastQueue::showTipMessageWithStatus(kTooManyText, kit::Image::named(kIcon, kit::Screen::main().scale()));
}
