#include "Application/AppDelegate.h"
#include "Application/AppTour.h"
#include "ShellMain.h"

int main(int argc, char** argv)
{
    auto delegate = std::make_shared<AppDelegate>();
    return ShellMain::run(argc, argv, [delegate] { return delegate; }, [delegate] { return AppTour::make(delegate); });
}
