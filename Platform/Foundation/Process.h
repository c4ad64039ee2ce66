#pragma once

#include <functional>

// Ending the process the way the application must: the settings store and
// the keychain are written to disk first, so nothing changed in the last
// moments is lost. Tests replace the final exit to observe it:
//
//   auto exited = kit::Process::setExitHandlerForTesting([&](int status) { ... });
namespace kit {

class Process {
public:
    // Synchronizes UserDefaults::standardUserDefaults() and Keychain::shared(),
    // then exits with `status`. With a test handler installed it calls the
    // handler instead of exiting, and returns.
    static void exit(int status);

    // Restores the handler that was in place before it, when destroyed.
    class ExitHandlerGuard {
    public:
        ~ExitHandlerGuard();
        ExitHandlerGuard(const ExitHandlerGuard&) = delete;
        ExitHandlerGuard& operator=(const ExitHandlerGuard&) = delete;

    private:
        friend class Process;
        explicit ExitHandlerGuard(std::function<void(int)> previous);
        std::function<void(int)> previous_;
    };

    [[nodiscard]] static ExitHandlerGuard setExitHandlerForTesting(std::function<void(int)> handler);
};

}
