#include "AppTaskFixture.h"

#include "Application/MyUserDefault.h"
#include "Foundation/UserDefaults.h"
#include "UI/Application.h"
#include "UI/ApplicationDelegate.h"

#include <cstdlib>
#include <memory>

AppTaskFixture::AppTaskFixture()
{
    if (const char* zone = std::getenv("TZ")) {
        previousTimeZone_ = zone;
    }
    setenv("TZ", "Asia/Shanghai", 1);
    setenv("ZOMARVIK_SERVICE_URL", service.baseURL().c_str(), 1);
    unsetenv("ZOMARVIK_SIGN_IN_KEY");
    kit::UserDefaults::resetStandard(directory / kit::UserDefaults::kFileName);
    MyUserDefault::standardUserDefaults().setSid(kSid);
    kit::Application::shared().launch(std::make_shared<kit::ApplicationDelegate>());
    env.runUntilIdle();
}

AppTaskFixture::~AppTaskFixture()
{
    kit::Application::resetShared();
    unsetenv("ZOMARVIK_SERVICE_URL");
    if (previousTimeZone_) {
        setenv("TZ", previousTimeZone_->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
}

void AppTaskFixture::waitForRequestCount(std::size_t count)
{
    ASSERT_TRUE(env.runUntil([&] { return service.requestCount() >= count; }))
        << "requests: " << service.requestCount();
}

void AppTaskFixture::waitForRequests(const std::string& module, const std::string& method, std::size_t count)
{
    ASSERT_TRUE(env.runUntil([&] { return service.requestsFor(module, method).size() >= count; }))
        << module << "/" << method << " requests: " << service.requestsFor(module, method).size();
}

kit::Value AppTaskFixture::appTask(int appId, const std::string& scheme, int missionState, int signIn,
                                   int signInState, const std::vector<int>& stepStates)
{
    kit::Value steps = kit::Value::list();
    int number = 1;
    for (int state : stepStates) {
        kit::Value step = kit::Value::dictionary();
        step.set("Step", std::to_string(number++));
        step.set("State", state);
        step.set("GiftBean", 10);
        step.set("Info", "下载并打开应用");
        steps.append(step);
    }
    kit::Value task = kit::Value::dictionary();
    task.set("AppId", appId);
    task.set("AppName", "任务应用");
    task.set("AppUrl", "https://itunes.apple.com/cn/app/task/id" + std::to_string(appId) + "?mt=8");
    task.set("Schemes", scheme);
    task.set("MissionState", missionState);
    task.set("SignIn", signIn);
    task.set("SignInState", signInState);
    task.set("UrlJump", "");
    task.set("UrlVerify", "");
    task.set("Tasks", steps);
    return task;
}
