// The desktop program as Shell/main.cpp makes it, with a hand that journeys
// drive over standard input (ShellHand), so that a journey can end the
// program as a desktop ends it, a real process sent SIGTERM, and start it
// again over the same data.
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/AppTour.h"
#include "DrivenShell/ShellHand.h"
#include "ShellMain.h"

#include <iostream>

int main(int argc, char** argv)
{
    auto delegate = std::make_shared<AppDelegate>();
    const auto hand = ShellHand::create(std::cout);
    hand->listen(std::cin);
    return ShellMain::run(argc, argv,
                          {.makeDelegate = [delegate] { return delegate; },
                           .makeTour = [delegate] { return AppTour::make(delegate); },
                           .makeMilestones = [delegate] { return AppMilestones::make(delegate); },
                           .fonts = ShellMain::Fonts::PreparedAtStart});
}
