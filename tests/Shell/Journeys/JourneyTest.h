#pragma once

#include "Foundation/Value.h"
#include "Journeys/LocalService.h"
#include "Journeys/WindowRun.h"
#include "ShellTestFixture.h"

#include <memory>
#include <optional>

// A journey through the whole system as a person lives it: the program in
// its window on the default desktop device, its data in a directory of its
// own, against the real web service over its demo database. The clock is
// virtual but starts at the real time, so the application's days are the
// service's; it stands still while the service answers (WindowRun), so a
// request times out only where the journey makes the service hang
// (service.pause()) or refuse (service.stop()). A journey may end the program and start it again over the same
// data (launch() after a launch), as a person closing and reopening it would.
// Text is measured with pango, as the program measures the text it draws,
// so that what a journey's screenshot shows is what the window shows.
class JourneyTest : public WindowTest {
protected:
    JourneyTest() : WindowTest(kit::UITestEnvironment::Metrics::Pango) {}

    void SetUp() override;
    void TearDown() override;

    // Starts the program (ending the one running first); from a push when
    // given one.
    WindowRun& launch(std::optional<kit::Value> pushPayload = std::nullopt);
    // The signed-in user's id as the application keeps it.
    static std::string userId();

    LocalService service{directory / "service.db"};
    // The desktop's usable area the program's window opens on; SDL's dummy
    // display (1024 × 768) when empty.
    std::optional<SDL_Rect> usableArea;
    std::unique_ptr<WindowRun> run;
};
