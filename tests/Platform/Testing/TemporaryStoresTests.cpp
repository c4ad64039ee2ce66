/*
 * Checks TemporaryStores, which points the standard user defaults and the shared keychain at files
 * under a given directory while it lives. Writes land in those files and can be read back through
 * separate instances. When the scope ends the shared stores no longer see them, and values written
 * between two scopes do not reach the next one.
 */
#include "Testing/TemporaryStores.h"

#include "Foundation/Keychain.h"
#include "Foundation/UserDefaults.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(TemporaryStores, WhatOneTestStoresStaysInItsFilesAndNeverReachesTheNext)
{
    kit::TestEnvironment env;
    kit::TemporaryDirectory first("stores-first");
    {
        kit::TemporaryStores stores(first.path());
        kit::UserDefaults::standardUserDefaults().setObject("abc", "sid");
        kit::Keychain::shared().setPassword("token", "service", "account");
        // Lets any pending writes to the files finish before separate instances read them back.
        env.runUntilIdle();
        EXPECT_EQ(kit::UserDefaults::create(stores.settingsFile())->stringForKey("sid"), "abc");
        EXPECT_EQ(kit::Keychain::create(stores.keychainFile())->password("service", "account"), "token");
    }
    EXPECT_TRUE(kit::UserDefaults::standardUserDefaults().objectForKey("sid").isNothing());
    EXPECT_FALSE(kit::Keychain::shared().password("service", "account"));

    // Even what is stored between two tests does not reach the second.
    kit::UserDefaults::standardUserDefaults().setObject("stray", "sid");
    kit::UserDefaults::standardUserDefaults().synchronize();
    kit::TemporaryDirectory second("stores-second");
    {
        kit::TemporaryStores stores(second.path());
        EXPECT_TRUE(kit::UserDefaults::standardUserDefaults().objectForKey("sid").isNothing());
    }
    EXPECT_TRUE(kit::UserDefaults::standardUserDefaults().objectForKey("sid").isNothing());
    // Nothing was stored in the second scope, so no settings file was created there.
    EXPECT_FALSE(std::filesystem::exists(second.path() / kit::UserDefaults::kFileName));
}

}
