#pragma once

#include "Foundation/Clock.h"
#include "Foundation/Value.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <optional>
#include <string>
#include <vector>

// The wire of the web service's QuenmoorUI module, the task hall's: the
// featured flags and offer walls, the pages of app tasks, the download
// report, the daily sign-in of a task application, the count of wall
// openings and the screenshot upload. Every request but an anonymous wall
// count carries "sid", taken from the session store when it is built.
class QuenmoorUI {
public:
    static constexpr const char* kModule = "QuenmoorUI";
    // The methods named beyond their own builders (MoneyMoved reads its replies).
    static constexpr const char* kSetSignMethod = "SetSign";

    // SpecalMission: {"sid"}.
    static ServiceRequest specalMission();
    // Its reply, used without a look at "flag": the body (the featured flags
    // and "Mz"/"Hd"), and the top-level "jf" when it is a list of walls.
    struct SpecialMission {
        kit::Value body;
        std::optional<kit::Value> walls;
    };
    static SpecialMission readSpecalMission(const ServiceReply& reply);

    // GetApps1: {"PageNum": the page as text, "Join": "0", "sid"}.
    static ServiceRequest getApps1(int page);
    // One page of app tasks, also used without a look at "flag". Nothing
    // when the reply was not JSON.
    struct AppsPage {
        kit::Value apps;
        int appOpen = 0;
        int maxNumber = 0;
        int currentPage = 0;
        int maxPage = 0;
    };
    static std::optional<AppsPage> readGetApps1(const ServiceReply& reply);

    // Appdown, the download report: {"sid", "Tid": the task id as a number,
    // "Status": "0"}.
    static ServiceRequest appdown(int appId);

    // SetSign: {"AppId", "sid", "Sign"}; "Sign" is the MD5 of the app id,
    // the date of `moment` as "yyyyMMdd" in the device's time zone and the
    // sign-in constant the client and the service share.
    static ServiceRequest setSign(const std::string& appId, kit::Clock::TimePoint moment);
    static std::string signFor(const std::string& appId, kit::Clock::TimePoint moment);
    // Only "flag" 1 accepts a sign-in, and "flag" 2 refuses it; nothing when
    // no readable answer came, so the outcome is not known.
    static std::optional<bool> readSetSignAccepted(const ServiceReply& reply) { return acceptance(reply); }

    // jfqClick, the count of a wall's opening: {"sid", "name": the wall's
    // statistics name}, or no dictionary at all ("PARAM=(null)") for a wall
    // the application does not know.
    static ServiceRequest jfqClick(const std::optional<std::string>& statisticsName);

    // JoinScreenShotMission: the multipart upload of a screenshot step's
    // pictures, {"sid", "Tid", "Listorder"} as texts in both the parameters
    // and the content line; an empty place in `images` sends no picture but
    // keeps the numbering of the others.
    static ServiceRequest joinScreenShotMission(int taskId, int step,
                                                const std::vector<std::optional<kit::Bytes>>& images);
    // As a sign-in: accepted, refused, or nothing when not known.
    static std::optional<bool> readJoinScreenShotMissionAccepted(const ServiceReply& reply)
    {
        return acceptance(reply);
    }

private:
    static std::optional<bool> acceptance(const ServiceReply& reply)
    {
        return reply.answered() ? std::optional<bool>(reply.succeeded()) : std::nullopt;
    }
};
