#include "ShellMain.h"
#include "SmokeTestScene.h"

// Hosts the shell's own smoke-test scene until the application's delegate
// takes its place here.
int main(int argc, char** argv)
{
    return ShellMain::run(argc, argv, [] { return SmokeTestScene::create(); }, [] { return SmokeTestScene::makeTour(); });
}
