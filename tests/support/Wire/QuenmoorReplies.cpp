/*
 * Builds the replies for the app tasks. step turns a Step into one step dictionary, and appTask
 * nests those dictionaries under an app's "Tasks". appsPage wraps a list of app dictionaries with
 * paging fields in a success envelope. specialMission builds its envelope by hand, with optional
 * walls beside the body. Optional fields are sent only when set; stepsInStates, wallsNamed and
 * featuredFlags make the inputs these builders take.
 */
#include "support/Wire/QuenmoorReplies.h"

#include "support/Wire/ServiceReplies.h"
#include "support/Wire/ServiceReplies.h"

namespace {

// A template, so one helper covers optional strings, numbers and other kinds that set accepts.
template <class T>
void setWhenGiven(kit::Value& dictionary, const std::string& key, const std::optional<T>& value)
{
    if (value)
        dictionary.set(key, *value);
}

kit::Value listOf(const std::vector<kit::Value>& entries)
{
    kit::Value list = kit::Value::list();
    for (const auto& entry : entries)
        list.append(entry);
    return list;
}


}

kit::Value QuenmoorReplies::step(const Step& step)
{
    kit::Value entry = kit::Value::dictionary();
    // The step number and "Pic_num" are sent as text, unlike the other numbers here.
    entry.set("Step", std::to_string(step.number));
    entry.set("State", step.state);
    entry.set("GiftBean", step.giftBean);
    entry.set("Info", step.info);
    setWhenGiven(entry, "Info1", step.info1);
    setWhenGiven(entry, "Info2", step.info2);
    // An unset list leaves "Pic" out, while a given empty list sends an empty JSON list.
    if (step.pictures)
        entry.set("Pic", listOf(*step.pictures));
    if (step.pictureCount)
        entry.set("Pic_num", std::to_string(*step.pictureCount));
    setWhenGiven(entry, "Is_pl", step.review);
    return entry;
}

std::vector<QuenmoorReplies::Step> QuenmoorReplies::stepsInStates(const std::vector<int>& states)
{
    // The default Step serves as the pattern for every step.
    return stepsInStates(states, Step{});
}

std::vector<QuenmoorReplies::Step> QuenmoorReplies::stepsInStates(const std::vector<int>& states, const Step& pattern)
{
    std::vector<Step> steps;
    // Steps are numbered from 1 in the given order: states {0, 2, 1} give steps 1, 2 and 3 in
    // those states, and every other field is copied from the pattern.
    int number = 1;
    for (int state : states) {
        Step next = pattern;
        next.number = number++;
        next.state = state;
        steps.push_back(std::move(next));
    }
    return steps;
}

kit::Value QuenmoorReplies::appTask(const AppTask& task)
{
    kit::Value entry = kit::Value::dictionary();
    entry.set("AppId", task.appId);
    // The name defaults to "应用<appId>", for example "应用4".
    entry.set("AppName", task.name.value_or("应用" + std::to_string(task.appId)));
    entry.set("MissionState", task.missionState);
    setWhenGiven(entry, "AppInfo", task.info);
    setWhenGiven(entry, "AppIcon", task.icon);
    setWhenGiven(entry, "GiftBeanNum", task.giftBeanNum);
    setWhenGiven(entry, "Description", task.description);
    setWhenGiven(entry, "AppUrl", task.storeAddress);
    setWhenGiven(entry, "Schemes", task.scheme);
    setWhenGiven(entry, "SignIn", task.signIn);
    setWhenGiven(entry, "SignInState", task.signInState);
    setWhenGiven(entry, "UrlJump", task.jumpTrackingAddress);
    setWhenGiven(entry, "UrlVerify", task.verifyTrackingAddress);
    kit::Value steps = kit::Value::list();
    // "Tasks" is always sent, as an empty list when the app has no steps.
    for (const Step& each : task.steps)
        steps.append(step(each));
    entry.set("Tasks", steps);
    return entry;
}

kit::Value QuenmoorReplies::samplePicture(double width, double height, const std::string& url)
{
    kit::Value picture = kit::Value::dictionary();
    picture.set("Width", width);
    picture.set("Height", height);
    picture.set("Url", url);
    return picture;
}

std::string QuenmoorReplies::appsPage(const AppsPage& page)
{
    kit::Value body = kit::Value::dictionary();
    body.set("Apps", listOf(page.apps));
    body.set("AppOpen", page.appOpen);
    // MaxNum defaults to the number of apps on this page.
    body.set("MaxNum", page.maxNumber.value_or(static_cast<int>(page.apps.size())));
    body.set("CurPage", page.currentPage);
    body.set("MaxPage", page.maxPage);
    return ServiceReplies::success(body);
}

std::string QuenmoorReplies::specialMission(const SpecialMission& mission)
{
    // The walls stand beside the body, at the top of the envelope.
    kit::Value reply = kit::Value::dictionary();
    // The envelope is built here rather than with ServiceReplies::success, so that "jf" can join
    // the same top-level dictionary.
    reply.set("flag", ServiceReplies::kSucceeded);
    reply.set("body", mission.flags);
    // When walls is unset, "jf" is left out; a given empty list sends an empty "jf".
    if (mission.walls) {
        kit::Value walls = kit::Value::list();
        for (const Wall& wall : *mission.walls) {
            kit::Value entry = kit::Value::dictionary();
            entry.set("name", wall.name);
            entry.set("add_gold", wall.addGold);
            walls.append(entry);
        }
        reply.set("jf", walls);
    }
    return reply.jsonText();
}

std::vector<QuenmoorReplies::Wall> QuenmoorReplies::wallsNamed(const std::vector<std::string>& names, int addGold)
{
    std::vector<Wall> walls;
    // Every wall gets the same addGold.
    for (const auto& name : names)
        walls.push_back({.name = name, .addGold = addGold});
    return walls;
}

kit::Value QuenmoorReplies::featuredFlags(int mz, int hd)
{
    kit::Value flags = kit::Value::dictionary();
    flags.set("Mz", mz);
    flags.set("Hd", hd);
    return flags;
}
