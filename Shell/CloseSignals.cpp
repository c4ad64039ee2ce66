/*
 * Installs one SA_SIGINFO handler for SIGTERM and SIGINT that requests termination and then chains
 * to the handler it replaced, which is kept per signal in `replaced`.
 */
#include "CloseSignals.h"

#include "UI/Application.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<int, 2> kCloseSignals{SIGTERM, SIGINT};

// The handlers this one replaced, read by the handler itself: plain data
// written before the handler is installed.
std::array<struct sigaction, kCloseSignals.size()> replaced{};

std::size_t indexOf(int signal)
{
    // Only the two signals in kCloseSignals reach the handler, so anything other than SIGTERM
    // takes SIGINT's slot.
    return signal == kCloseSignals[0] ? 0 : 1;
}

}

CloseSignals::CloseSignals()
{
    for (std::size_t index = 0; index < kCloseSignals.size(); ++index) {
        struct sigaction action {};
        action.sa_sigaction = &CloseSignals::handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigaction(kCloseSignals[index], &action, &replaced[index]);
    }
}

CloseSignals::~CloseSignals()
{
    for (std::size_t index = 0; index < kCloseSignals.size(); ++index) {
        struct sigaction current {};
        sigaction(kCloseSignals[index], nullptr, &current);
        // Restores only where this handler is still installed; a handler set later, such as SDL's
        // putting itself back, is left alone.
        if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == &CloseSignals::handle)
            sigaction(kCloseSignals[index], &replaced[index], nullptr);
    }
}

void CloseSignals::handle(int signal, siginfo_t* info, void* context)
{
    kit::Application::requestTermination();
    const struct sigaction& before = replaced[indexOf(signal)];
    if ((before.sa_flags & SA_SIGINFO) != 0) {
        if (before.sa_sigaction)
            before.sa_sigaction(signal, info, context);
        return;
    }
    if (before.sa_handler == SIG_IGN)
        return;
    if (before.sa_handler == SIG_DFL) {
        // The default action ends the program, as it would have without us.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its handler runs, so the raised one stays pending, and the
        // default action takes place when this handler returns.
        std::raise(signal);
        return;
    }
    before.sa_handler(signal);
}
