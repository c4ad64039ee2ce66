#pragma once

#include "Foundation/Value.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "support/ScriptedServer.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The world of the app-task tests: a launched application in Beijing time
// with a fresh settings file and a session, the web service played by a
// scripted server, and a finger.
class AppTaskFixture : public ::testing::Test {
protected:
    static constexpr const char* kSid = "sid-4711";

    AppTaskFixture();
    ~AppTaskFixture() override;

    // Pumps until the server has seen `count` requests in all.
    void waitForRequestCount(std::size_t count);
    // Pumps until the server has seen `count` requests of a module and method.
    void waitForRequests(const std::string& module, const std::string& method, std::size_t count);

    // An app-task dictionary as the service sends it in "Apps".
    static kit::Value appTask(int appId, const std::string& scheme, int missionState, int signIn, int signInState,
                              const std::vector<int>& stepStates);

    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    ScriptedServer service;
    kit::TouchDriver touch;
    kit::TemporaryDirectory temporary{"apptask-test"};
    const std::filesystem::path directory = temporary.path();

private:
    std::optional<std::string> previousTimeZone_;
};
