/*
 * Builds a single AppDelegate and gives the same instance to the delegate, tour and milestone
 * factories, so all three act on one application; ShellMain::run does everything else, with fonts
 * prepared at start.
 */
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/AppTour.h"
#include "Application/TourOperator.h"
#include "ShellMain.h"

int main(int argc, char** argv)
{
    auto delegate = std::make_shared<AppDelegate>();
    return ShellMain::run(argc, argv,
                          {.makeDelegate = [delegate] { return delegate; },
                           .makeTour = [delegate] { return AppTour::make(delegate, TourOperator::actsFromEnvironment()); },
                           .makeMilestones = [delegate] { return AppMilestones::make(delegate); },
                           .fonts = ShellMain::Fonts::PreparedAtStart});
}
