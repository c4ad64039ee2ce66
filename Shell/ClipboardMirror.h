#pragma once

#include <SDL.h>

#include <memory>

// Keeps the desktop's clipboard and the phone's general pasteboard alike:
// text the application copies is put on the desktop's clipboard (on the main
// loop's next turn, since the pasteboard may change on any thread and SDL's
// clipboard is the main thread's), and text copied on the desktop comes into
// the pasteboard when SDL reports a clipboard change or the window gets the
// focus back, and once at the start.
//
// Main thread only; one at a time. It sets and, when destroyed, clears the
// pasteboard's change hook.
class ClipboardMirror {
public:
    ClipboardMirror();
    ~ClipboardMirror();
    ClipboardMirror(const ClipboardMirror&) = delete;
    ClipboardMirror& operator=(const ClipboardMirror&) = delete;

    // Handles clipboard and focus events; false for other events. A focus
    // event is looked at but left for others (returns false).
    bool handle(const SDL_Event& event);

    // Takes the desktop's clipboard text into the pasteboard when it differs.
    void takeDesktopText();

private:
    // Lets blocks queued by the hook see whether the mirror is still there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
