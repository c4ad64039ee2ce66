/*
 * Checks that Process::exit saves the standard settings and the shared keychain before handing its
 * status to the exit handler. The test replaces the handler through a guard so the process keeps
 * running.
 */
#include "Foundation/Keychain.h"
#include "Foundation/Process.h"
#include "Foundation/UserDefaults.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Process, ExitWritesTheSettingsAndTheKeychainFirst)
{
    const kit::TemporaryDirectory directory("process-test");
    const kit::TemporaryStores stores(directory.path());
    kit::UserDefaults::standardUserDefaults().setObject("abc", "sid");
    kit::Keychain::shared().setPassword("token", "service", "account");

    std::optional<int> exitStatus;
    std::string sidAtExit;
    {
        auto exited = kit::Process::setExitHandlerForTesting([&](int status) {
            exitStatus = status;
            // Reading through a fresh instance on the settings file shows what was on disk when
            // the handler ran, not the in-memory value.
            sidAtExit = kit::UserDefaults::create(stores.settingsFile())->stringForKey("sid");
        });
        kit::Process::exit(3);
    }

    EXPECT_EQ(exitStatus, 3);
    EXPECT_EQ(sidAtExit, "abc");
    EXPECT_EQ(kit::Keychain::create(stores.keychainFile())->password("service", "account"), "token");
}

}
