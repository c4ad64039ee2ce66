/*
 * Writes the settings and the keychain to disk, then ends the process or, when a test has
 * installed a handler, passes the status to that handler instead. The handler lives in a static
 * guarded by a mutex, and the guard returned by the installer puts the previous handler back when
 * it is destroyed.
 */
#include "Foundation/Process.h"

#include "Foundation/Keychain.h"
#include "Foundation/UserDefaults.h"

#include <cstdlib>
#include <mutex>

namespace kit {

namespace {

struct ExitHandler {
    std::mutex mutex;
    std::function<void(int)> handler;
};

ExitHandler& exitHandler()
{
    static ExitHandler exit;
    return exit;
}

}

void Process::exit(int status)
{
    UserDefaults::standardUserDefaults().synchronize();
    Keychain::shared().synchronize();

    // Copied out so the handler runs without the mutex held and may install or restore a handler
    // itself.
    std::function<void(int)> handler;
    {
        ExitHandler& installed = exitHandler();
        std::lock_guard lock(installed.mutex);
        handler = installed.handler;
    }
    if (handler)
        handler(status);
    else
        std::exit(status);
}

Process::ExitHandlerGuard Process::setExitHandlerForTesting(std::function<void(int)> handler)
{
    ExitHandler& installed = exitHandler();
    std::lock_guard lock(installed.mutex);
    std::swap(installed.handler, handler);
    return ExitHandlerGuard(std::move(handler));
}

Process::ExitHandlerGuard::ExitHandlerGuard(std::function<void(int)> previous)
    : previous_(std::move(previous))
{
}

Process::ExitHandlerGuard::~ExitHandlerGuard()
{
    ExitHandler& installed = exitHandler();
    std::lock_guard lock(installed.mutex);
    installed.handler = std::move(previous_);
}

}
