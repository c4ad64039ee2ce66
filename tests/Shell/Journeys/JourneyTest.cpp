#include "Journeys/JourneyTest.h"

#include "Base/MyUserDefault.h"
#include "DesktopDevice.h"
#include "Device/Device.h"
#include "Foundation/Clock.h"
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
    kit::Clock::advanceVirtualTo(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    const kit::Device device = *kit::Device::named(ShellOptions::kDefaultDevice);
    kit::Device::setCurrent(device);
    kit::Screen::main().configureForDevice(device);
    serviceURL.set(service.serviceURL());
    dataDirectory.set((directory / "client").string());
}

void JourneyTest::TearDown()
{
    run.reset();
    SharedInstances::reset();
    WindowTest::TearDown();
}

WindowRun& JourneyTest::launch(std::optional<kit::Value> pushPayload)
{
    if (run) {
        run.reset();
        kit::Application::resetShared();
        SharedInstances::reset();
    }
    DesktopDevice::setUp(ShellOptions{});
    run = std::make_unique<WindowRun>(env, std::move(pushPayload), usableArea);
    return *run;
}

std::string JourneyTest::userId()
{
    return MyUserDefault::standardUserDefaults().getUserId().description();
}
