#pragma once

#include "Graphics/Image.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Toasts the user must not miss, such as the outcome of each order, shown
// one after another in the application's toast (StatusBar). The toast drops
// a toast asked for while another shows; one given here instead waits until
// the toast shows nothing, then shows for the toast's own kShowSeconds, in
// the order given. While toasts wait, the queue looks every kPollSeconds of
// the main run loop's default mode; it holds nothing once they have shown.
// Whoever must know that the user saw a toast gives `shown`, which runs once
// the toast has been on the screen for its whole kShowSeconds (in the
// default mode, as the toast's own end), and only when the program was not
// asked to end before that time was over (kit::Application::
// requestTermination): a close cuts the toast off, whatever the program
// still does before it ends, so a toast cut short never counts as seen.
// Main thread only.
class ToastQueue {
public:
    static constexpr double kPollSeconds = 0.1;

    using Shown = std::function<void()>;

    // The plain toast, and the toast with a coloured coin text and a second
    // icon, as StatusBar shows them.
    static void showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                         Shown shown = nullptr);
    static void showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                         const std::string& coin, std::shared_ptr<const kit::Image> secImage,
                                         Shown shown = nullptr);

    // How many toasts wait.
    static std::size_t waiting();
    // Forgets the toasts that wait; for tests that start from nothing.
    static void resetShared();

private:
    struct Toast {
        std::string status;
        std::shared_ptr<const kit::Image> image;
        std::optional<std::string> coin;
        std::shared_ptr<const kit::Image> secImage;
        Shown shown;
    };

    static ToastQueue& shared();
    void add(Toast toast);
    // Shows the first waiting toast when the toast shows nothing, and looks
    // again later while any waits.
    void showWhenFree();
    // Runs `shown` once a toast shown now has had its time on the screen.
    void tellShownLater(Shown shown) const;

    std::deque<Toast> waiting_;
    bool looking_ = false;
    // Counts resets, so that a look scheduled before one does nothing.
    unsigned long generation_ = 0;
};
