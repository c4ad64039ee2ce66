/*
 * Signs in and launches the application before each app-task test, then resets the shared
 * application after it.
 */
#include "AppTaskFixture.h"

#include "UI/Application.h"
#include "UI/ApplicationDelegate.h"

#include <memory>

AppTaskFixture::AppTaskFixture()
{
    signIn();
    kit::Application::shared().launch(std::make_shared<kit::ApplicationDelegate>());
    env.runUntilIdle();
}

AppTaskFixture::~AppTaskFixture()
{
    kit::Application::resetShared();
}
