#pragma once

#include "Graphics/Color.h"
#include "Testing/TestEnvironment.h"

#include <memory>

// A test environment for tests that build views: besides the virtual clock
// and fresh run loop of TestEnvironment, it starts with an empty main screen
// of the default profile, no animation in flight, no alert or action sheet
// showing or waiting, the keyboard down, the camera as the settings make
// it, and (unless asked for
// pango) the fixed-metrics text measurer, so that frames are exact. It puts
// all of that back when it goes.
namespace kit {

class Window;

class UITestEnvironment : public TestEnvironment {
public:
    enum class Metrics { Fixed, Pango };

    explicit UITestEnvironment(Metrics metrics = Metrics::Fixed);
    ~UITestEnvironment();

    // A shown, key, full-screen window of the normal level.
    std::shared_ptr<Window> makeKeyWindow(Color background = Color::white());
};

}
