#include "Foundation/Keychain.h"
#include "Foundation/Process.h"
#include "Foundation/UserDefaults.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Process, ExitWritesTheSettingsAndTheKeychainFirst)
{
    const kit::TemporaryDirectory directory("process-test");
    kit::UserDefaults::resetStandard(directory / kit::UserDefaults::kFileName);
    kit::Keychain::resetShared(directory / kit::Keychain::kFileName);
    kit::UserDefaults::standardUserDefaults().setObject("abc", "sid");
    kit::Keychain::shared().setPassword("token", "service", "account");

    std::optional<int> exitStatus;
    std::string sidAtExit;
    {
        auto exited = kit::Process::setExitHandlerForTesting([&](int status) {
            exitStatus = status;
            sidAtExit = kit::UserDefaults::create(directory / kit::UserDefaults::kFileName)->stringForKey("sid");
        });
        kit::Process::exit(3);
    }

    EXPECT_EQ(exitStatus, 3);
    EXPECT_EQ(sidAtExit, "abc");
    EXPECT_EQ(kit::Keychain::create(directory / kit::Keychain::kFileName)->password("service", "account"), "token");
}

}
