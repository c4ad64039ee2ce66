/*
 * Default touch handlers that pass each touch phase, unchanged, to nextResponder(); when there is
 * none, the touch is dropped. A responder that handles touches itself overrides these.
 */
#include "UI/Responder.h"

namespace kit {

void Responder::touchesBegan(const Touches& touches)
{
    if (auto next = nextResponder()) {
        next->touchesBegan(touches);
    }
}

void Responder::touchesMoved(const Touches& touches)
{
    if (auto next = nextResponder()) {
        next->touchesMoved(touches);
    }
}

void Responder::touchesEnded(const Touches& touches)
{
    if (auto next = nextResponder()) {
        next->touchesEnded(touches);
    }
}

void Responder::touchesCancelled(const Touches& touches)
{
    if (auto next = nextResponder()) {
        next->touchesCancelled(touches);
    }
}

}
