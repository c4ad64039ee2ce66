#pragma once

#include "Base/AppConfig.h"
#include "Device/AppStore.h"
#include "Device/Device.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

// A test of the shell: a UI test environment (virtual clock, empty main
// screen), a fresh application, and the settings store and keychain in a
// temporary directory that the test may also use for its files. The shell
// hands its --service and --data-dir options on through the environment,
// where the application and the platform read them, and SDL reads its video
// driver there: each test puts those variables back as it found them, and
// the device profile too. The store's lookup address, which the shell
// points at the service it was given, starts out unset in every test.
class ShellTest : public testing::Test {
protected:
    // Text is measured with fixed metrics unless a test asks for pango's,
    // which the program itself measures and draws with.
    explicit ShellTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : env(metrics)
    {
    }

    void TearDown() override { kit::Device::resetCurrent(); }

    kit::ScopedEnvironmentVariable serviceURL{AppConfig::kServiceURLVariable};
    kit::ScopedEnvironmentVariable dataDirectory{"ZOMARVIK_DATA_DIR"};
    kit::ScopedEnvironmentVariable videoDriver{"SDL_VIDEODRIVER"};
    kit::ScopedEnvironmentVariable storeURL{kit::AppStore::kLookupAddressVariable, std::nullopt};
    kit::UITestEnvironment env;
    kit::ApplicationTestScope application;
    kit::TemporaryDirectory temporary{"shell-test"};
    const std::filesystem::path directory = temporary.path();
    kit::TemporaryStores stores{directory};
};

// The same with SDL's video on the dummy driver, so that windows and events
// work without a display.
class WindowTest : public ShellTest {
protected:
    explicit WindowTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : ShellTest(metrics)
    {
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        videoDriver.set("dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }

    void TearDown() override
    {
        SDL_Quit();
        ShellTest::TearDown();
    }
};
