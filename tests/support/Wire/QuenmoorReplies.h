#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

// Replies of the web service's QuenmoorUI module as the task hall's tests
// script them, built from a few named fields instead of JSON typed by hand:
// an app task with its steps, a page of app tasks (GetApps1), the featured
// flags with the offer walls (SpecalMission); the plain envelopes come from
// ServiceReplies. The keys and JSON kinds are the service's: a step's number
// and a screenshot count are texts, every other figure a number. Fields left
// unset are not sent at all, so a test can also build the partial
// dictionaries the service sends at times.
//
//   service.reply("QuenmoorUI", "GetApps1",
//                 QuenmoorReplies::appsPage({.apps = {QuenmoorReplies::appTask({.appId = 7})}}));
class QuenmoorReplies {
public:
    // The code of a refusal whose code the test does not care about.
    static constexpr int kRefusedCode = -1;

    // One entry of an app task's "Tasks".
    struct Step {
        int number = 1;
        int state = 0;
        int giftBean = 50;
        std::string info = "下载并打开应用";
        std::optional<std::string> info1 = std::nullopt;
        std::optional<std::string> info2 = std::nullopt;
        // A screenshot step's sample pictures ("Pic"), see samplePicture().
        std::optional<std::vector<kit::Value>> pictures = std::nullopt;
        std::optional<int> pictureCount = std::nullopt;
        std::optional<int> review = std::nullopt;
    };

    // One entry of a page's "Apps". The name is "应用<appId>" unless given.
    struct AppTask {
        int appId = 1;
        std::optional<std::string> name = std::nullopt;
        int missionState = 0;
        std::vector<Step> steps = {};
        std::optional<std::string> info = std::nullopt;
        std::optional<int> giftBeanNum = std::nullopt;
        std::optional<std::string> description = std::nullopt;
        std::optional<std::string> storeAddress = std::nullopt;
        std::optional<std::string> scheme = std::nullopt;
        std::optional<int> signIn = std::nullopt;
        std::optional<int> signInState = std::nullopt;
        std::optional<std::string> jumpTrackingAddress = std::nullopt;
        std::optional<std::string> verifyTrackingAddress = std::nullopt;
        // The address of the application's icon ("AppIcon").
        std::optional<std::string> icon = std::nullopt;
    };

    // The body of a GetApps1 reply. "MaxNum" is the number of apps unless given.
    struct AppsPage {
        std::vector<kit::Value> apps = {};
        int currentPage = 1;
        int maxPage = 1;
        std::optional<int> maxNumber = std::nullopt;
        int appOpen = 0;
    };

    // One offer wall of a SpecalMission reply's "jf".
    struct Wall {
        std::string name = {};
        int addGold = 100;
    };

    // A SpecalMission reply: "body" holds the featured flags (such as "Ad",
    // "Dc", "Mz", "Hd") as given; "jf" is sent only when walls are given.
    struct SpecialMission {
        kit::Value flags = kit::Value::dictionary();
        std::optional<std::vector<Wall>> walls = std::nullopt;
    };

    static kit::Value step(const Step& step);
    // Steps numbered from 1, one in each of `states`, otherwise as `pattern`
    // (a default Step when not given).
    static std::vector<Step> stepsInStates(const std::vector<int>& states);
    static std::vector<Step> stepsInStates(const std::vector<int>& states, const Step& pattern);
    static kit::Value appTask(const AppTask& task);
    // {"Width", "Height", "Url"}, a sample picture of a screenshot step.
    static kit::Value samplePicture(double width, double height, const std::string& url);

    static std::string appsPage(const AppsPage& page);
    static std::string specialMission(const SpecialMission& mission);
    // One wall for each name, each worth `addGold`.
    static std::vector<Wall> wallsNamed(const std::vector<std::string>& names, int addGold);
    // The featured flags with the two the task hall always reads.
    static kit::Value featuredFlags(int mz, int hd);
};
