// Arbitrary text read as the task hall reads its two list replies: the
// special-mission reply's "jf" walls become JFQClass entries, the app-task
// reply's "Apps" become GameGroup tasks with their steps (recording their
// sign-in state in the settings store), and every field and step value is
// read the way the cells and the task hall read them. Nothing may crash,
// whatever kinds the keys hold.
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/Value.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/JFQClass.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// A settings file of its own for the whole run, removed at exit.
struct WorkDirectory {
    WorkDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "task-models-fuzz-XXXXXX").string();
        path = mkdtemp(pattern.data());
        kit::UserDefaults::resetStandard(path / kit::UserDefaults::kFileName);
    }
    ~WorkDirectory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void readWalls(const kit::Value& walls)
{
    for (std::size_t index = 0; index < walls.size(); ++index) {
        auto wall = JFQClass::initWithDictionary(walls[index]);
        (void)wall->name().value_or("").size();
        (void)wall->icon();
        (void)("+" + std::to_string(wall->add_gold()));
        (void)std::to_string(wall->add_ad());
    }
}

void readStep(const kit::Value& step)
{
    (void)step["Step"].intValue();
    (void)step["Step"].description();
    (void)step["State"].intValue();
    (void)step["GiftBean"].intValue();
    (void)step["Info"].stringValue();
    (void)step["Info1"].description();
    (void)step["Info2"].stringValue();
    (void)step["Pic_num"].intValue();
    (void)step["Is_pl"].intValue();
    const kit::Value pictures = step["Pic"];
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        (void)pictures[index]["Width"].doubleValue();
        (void)pictures[index]["Height"].doubleValue();
        (void)pictures[index]["Url"].stringValue();
    }
}

void readApps(const kit::Value& apps)
{
    for (std::size_t index = 0; index < apps.size(); ++index) {
        const kit::Value app = apps[index];
        auto group = GameGroup::initGameAllInfor(app, false, app["MissionState"].intValue());
        group->appendSteps(app["Tasks"]);
        for (const kit::Value& step : group->subCells()) {
            if (!step.isDictionary())
                std::abort();
            readStep(step);
        }
        (void)GameGroup::initGameAllInfor(app, false)->missionState();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const WorkDirectory directory;
    auto reply = kit::Value::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply)
        return 0;
    readWalls((*reply)["jf"]);
    readApps((*reply)["body"]["Apps"]);
    // Let the settings store write what the groups recorded, as the main
    // loop's next turn would, so that saves do not pile up.
    kit::RunLoop::main().runMode(kit::Mode::Default, kit::Clock::now());
    return 0;
}
