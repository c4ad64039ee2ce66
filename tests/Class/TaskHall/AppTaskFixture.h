#pragma once

#include "support/Application/ScreenTest.h"

// The world of the app-task tests: the screen-test base with a launched
// application and a signed-in session (ScreenTest::kSessionId).
class AppTaskFixture : public ScreenTest {
protected:
    AppTaskFixture();
    ~AppTaskFixture() override;
};
