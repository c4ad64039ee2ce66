#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/AppTour.h"
#include "Graphics/FontPreparation.h"
#include "ShellMain.h"

int main(int argc, char** argv)
{
    // Before anything else, so that loading the fonts overlaps opening the
    // window and the application's first network requests.
    kit::FontPreparation::start();
    auto delegate = std::make_shared<AppDelegate>();
    return ShellMain::run(argc, argv,
                          {.makeDelegate = [delegate] { return delegate; },
                           .makeTour = [delegate] { return AppTour::make(delegate); },
                           .makeMilestones = [delegate] { return AppMilestones::make(delegate); }});
}
