#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

// The general pasteboard: one text that the application copies to (a card
// number, a parcel number) and reads back. It lives in memory; the shell may
// mirror it to the desktop's clipboard: setChangeHook() tells it about every
// change the application makes, and takeFromOutside() puts the desktop's
// text in without calling the hook back. changeCount() goes up with every
// change from either side.
//
// Safe to use from any thread; the hook runs on the thread that made the
// change, outside the pasteboard's lock.
namespace kit {

class Pasteboard {
public:
    using ChangeHook = std::function<void(const std::optional<std::string>& text)>;

    static Pasteboard& generalPasteboard();

    // Nothing when the pasteboard holds no text.
    std::optional<std::string> string() const;
    void setString(std::string text);
    void clear();
    long changeCount() const;

    void setChangeHook(ChangeHook hook);
    void takeFromOutside(std::optional<std::string> text);

    // Empty, count 0, no hook; tests call it between cases.
    void reset();

private:
    Pasteboard() = default;
    void change(std::optional<std::string> text, bool notify);

    mutable std::mutex mutex_;
    std::optional<std::string> text_;
    long changeCount_ = 0;
    ChangeHook hook_;
};

}
