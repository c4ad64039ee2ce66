#pragma once

#include "Foundation/UserDefaults.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A test of the shell: a UI test environment (virtual clock, empty main
// screen), a fresh application, and the settings store in a temporary
// directory that the test may also use for its files.
class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit::UserDefaults::resetStandard(directory / kit::UserDefaults::kFileName);
    }

    void TearDown() override
    {
        kit::UserDefaults::resetStandard(directory / "after" / kit::UserDefaults::kFileName);
    }

    kit::UITestEnvironment env;
    kit::ApplicationTestScope application;
    kit::TemporaryDirectory temporary{"shell-test"};
    const std::filesystem::path directory = temporary.path();
};

// The same with SDL's video on the dummy driver, so that windows and events
// work without a display.
class WindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }

    void TearDown() override
    {
        SDL_Quit();
        ShellTest::TearDown();
    }
};
