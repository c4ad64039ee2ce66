/*
 * Copies text both ways between SDL's desktop clipboard and the phone's general pasteboard. The
 * pasteboard's change hook forwards its text to SDL on the main queue. takeDesktopText pulls SDL's
 * text in at construction, on clipboard updates and when the window regains focus.
 */
#include "ClipboardMirror.h"

#include "Device/Pasteboard.h"
#include "Foundation/Dispatch.h"

#include <optional>
#include <string>

namespace {

std::optional<std::string> desktopText()
{
    if (!SDL_HasClipboardText())
        return std::nullopt;
    // SDL hands back its own allocated copy, which is freed with SDL_free once it has been copied.
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

}

ClipboardMirror::ClipboardMirror()
{
    kit::Pasteboard::generalPasteboard().setChangeHook(
        [alive = std::weak_ptr<int>(alive_)](const std::optional<std::string>& text) {
            kit::dispatch::main([alive, text] {
                // The weak pointer expires when the mirror is destroyed, so a block queued before
                // then does nothing.
                if (alive.expired())
                    return;
                SDL_SetClipboardText(text ? text->c_str() : "");
            });
        });
    takeDesktopText();
}

ClipboardMirror::~ClipboardMirror()
{
    kit::Pasteboard::generalPasteboard().setChangeHook({});
}

bool ClipboardMirror::handle(const SDL_Event& event)
{
    if (event.type == SDL_CLIPBOARDUPDATE) {
        takeDesktopText();
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        takeDesktopText();
    return false;
}

void ClipboardMirror::takeDesktopText()
{
    auto& pasteboard = kit::Pasteboard::generalPasteboard();
    const auto text = desktopText();
    if (text && text != pasteboard.string())
        pasteboard.takeFromOutside(text);
}
