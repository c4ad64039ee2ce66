/*
 * Keeps the pasteboard's text, change count and hook under one mutex. Every write goes through
 * change(), which updates the text and count under the lock, copies the hook, and calls it only
 * after the lock is released.
 */
#include "Device/Pasteboard.h"

namespace kit {

Pasteboard& Pasteboard::generalPasteboard()
{
    // A function-local static, built on first use in a thread-safe way.
    static Pasteboard pasteboard;
    return pasteboard;
}

std::optional<std::string> Pasteboard::string() const
{
    const std::lock_guard lock(mutex_);
    return text_;
}

void Pasteboard::setString(std::string text)
{
    change(std::move(text), true);
}

void Pasteboard::clear()
{
    change(std::nullopt, true);
}

long Pasteboard::changeCount() const
{
    const std::lock_guard lock(mutex_);
    return changeCount_;
}

void Pasteboard::setChangeHook(ChangeHook hook)
{
    const std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

void Pasteboard::takeFromOutside(std::optional<std::string> text)
{
    change(std::move(text), false);
}

void Pasteboard::reset()
{
    const std::lock_guard lock(mutex_);
    text_.reset();
    // Resetting calls no hook and sets the count back to zero.
    changeCount_ = 0;
    hook_ = nullptr;
}

void Pasteboard::change(std::optional<std::string> text, bool notify)
{
    ChangeHook hook;
    {
        const std::lock_guard lock(mutex_);
        // The text is copied rather than moved because the hook receives it after the lock is
        // released.
        text_ = text;
        ++changeCount_;
        if (notify) {
            // Calling a copy outside the lock lets the hook reach back into the pasteboard without
            // deadlocking.
            hook = hook_;
        }
    }
    if (hook) {
        hook(text);
    }
}

}
