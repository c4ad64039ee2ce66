/*
 * Sets up each journey and launches the program. SetUp clears the shared instances, moves the
 * virtual clock to the real time, sets the default device and its screen, gives the program the
 * service's address and a client data directory, and raises the transport's idle time-out to the
 * wait cap. launch() ends a running program, clearing the shared application and instances, before
 * it opens a new WindowRun over the same data. TearDown ends the run first, then clears the
 * singletons and the time-out override.
 */
#include "Journeys/JourneyTest.h"

#include "Base/MyUserDefault.h"
#include "DesktopDevice.h"
#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "Foundation/ProgressWait.h"
#include "Net/URLConnection.h"
#include "ShellOptions.h"
#include "UI/Application.h"
#include "UI/Screen.h"
#include "support/Application/SharedInstances.h"

#include <chrono>

void JourneyTest::SetUp()
{
    WindowTest::SetUp();
    SharedInstances::reset();
    ASSERT_TRUE(service.isRunning()) << "marvik-service did not start";
    // The virtual clock starts at the real time, so the dates the application sees match the
    // service's.
    kit::Clock::advanceVirtualTo(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    const kit::Device device = *kit::Device::named(ShellOptions::kDefaultDevice);
    kit::Device::setCurrent(device);
    kit::Screen::main().configureForDevice(device);
    serviceURL.set(service.serviceURL());
    dataDirectory.set((directory / "client").string());
    // Only the application's own time-outs, on the clock, end a request: the
    // transport's idle time-out runs in real time, which a loaded machine
    // would spend before a quiet one.
    kit::URLConnection::setIdleIntervalOverrideForTesting(kit::ProgressWait::kCapSeconds);
}

void JourneyTest::TearDown()
{
    // The run ends before the shared instances are cleared, so the program is gone before what it
    // shared is reset.
    run.reset();
    SharedInstances::reset();
    kit::URLConnection::setIdleIntervalOverrideForTesting(std::nullopt);
    WindowTest::TearDown();
}

WindowRun& JourneyTest::launch(std::optional<kit::Value> pushPayload)
{
    // Only a second launch clears state, so the first launch keeps what SetUp prepared.
    if (run) {
        run.reset();
        kit::Application::resetShared();
        SharedInstances::reset();
    }
    DesktopDevice::setUp(ShellOptions{});
    run = std::make_unique<WindowRun>(env, std::move(pushPayload), usableArea);
    // The run asks the service whether it is paused, so it knows when the clock may move on while
    // a request waits.
    run->setServiceHanging([this] { return service.isPaused(); });
    return *run;
}

std::string JourneyTest::userId()
{
    return MyUserDefault::standardUserDefaults().getUserId().description();
}
