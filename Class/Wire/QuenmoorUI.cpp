/*
 * Builds the task hall's requests and reads their replies. Each builder reads the sid when it
 * runs, so a request built before a login keeps the old sid until withSession replaces it. The
 * readers here return the body's fields without looking at flag. The sign-in signature is an MD5
 * over the app id, the local date and a shared key.
 */
#include "Wire/QuenmoorUI.h"

#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Foundation/DateTime.h"
#include "LB_Utilities/md5Code.h"

namespace {

constexpr const char* kNotJoinedFilter = "0";
constexpr const char* kDownloadedStatus = "0";
// Filled in order from the content values, so its placeholders must match the order in which
// joinScreenShotMission passes sid, Tid and Listorder.
constexpr const char* kScreenshotContentFormat = R"({"sid":"%@","Tid":"%@","Listorder":"%@"})";

kit::Value session()
{
    // Read on every call and never cached, so the next request built picks up a renewed sid.
    return MyUserDefault::standardUserDefaults().getSid();
}

}

ServiceRequest QuenmoorUI::specalMission()
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    return ServiceRequest::json(kModule, "SpecalMission", std::move(request));
}

QuenmoorUI::SpecialMission QuenmoorUI::readSpecalMission(const ServiceReply& reply)
{
    SpecialMission mission{reply.body(), std::nullopt};
    // walls stays empty when jf is missing or not a list; an empty list still sets it, so a caller
    // can tell no walls from zero walls.
    if (kit::Value walls = reply["jf"]; walls.isList())
        mission.walls = std::move(walls);
    return mission;
}

ServiceRequest QuenmoorUI::getApps1(int page)
{
    kit::Value request = kit::Value::dictionary();
    request.set("PageNum", std::to_string(page));
    request.set("Join", kNotJoinedFilter);
    request.set("sid", session());
    return ServiceRequest::json(kModule, "GetApps1", std::move(request));
}

std::optional<QuenmoorUI::AppsPage> QuenmoorUI::readGetApps1(const ServiceReply& reply)
{
    // Only a non-JSON reply gives nothing; a JSON reply with missing keys gives a page of zeros
    // and an empty apps value.
    if (!reply.isJson())
        return std::nullopt;
    const kit::Value body = reply.body();
    return AppsPage{
        .apps = body["Apps"],
        .appOpen = ServiceReply::integer(body["AppOpen"]),
        .maxNumber = ServiceReply::integer(body["MaxNum"]),
        .currentPage = ServiceReply::integer(body["CurPage"]),
        .maxPage = ServiceReply::integer(body["MaxPage"]),
    };
}

ServiceRequest QuenmoorUI::appdown(int appId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Tid", appId);
    request.set("Status", kDownloadedStatus);
    return ServiceRequest::json(kModule, "Appdown", std::move(request));
}

std::string QuenmoorUI::signFor(const std::string& appId, kit::Clock::TimePoint moment)
{
    // The date makes the signature change daily: the same app id signed at 23:59 and at 00:01
    // local time gives two different signatures.
    return md5Code::md5Code(appId + kit::DateTime::localDateText(moment) + AppConfig::signInKey());
}

ServiceRequest QuenmoorUI::setSign(const std::string& appId, kit::Clock::TimePoint moment)
{
    kit::Value request = kit::Value::dictionary();
    request.set("AppId", appId);
    request.set("sid", session());
    request.set("Sign", signFor(appId, moment));
    return ServiceRequest::json(kModule, kSetSignMethod, std::move(request));
}

ServiceRequest QuenmoorUI::jfqClick(const std::optional<std::string>& statisticsName)
{
    // Without a name the request is left as nothing, so no sid is sent either.
    kit::Value request;
    if (statisticsName) {
        request = kit::Value::dictionary();
        request.set("sid", session());
        request.set("name", *statisticsName);
    }
    return ServiceRequest::json(kModule, "jfqClick", std::move(request));
}

ServiceRequest QuenmoorUI::joinScreenShotMission(int taskId, int step,
                                                 const std::vector<std::optional<kit::Bytes>>& images)
{
    const kit::Value sid = session();
    const std::string tid = std::to_string(taskId);
    const std::string listorder = std::to_string(step);
    kit::Value parameters = kit::Value::dictionary();
    // The same sid Value also goes into the content values, which lets withSession swap it there
    // after a renewal.
    parameters.set("sid", sid);
    parameters.set("Tid", tid);
    parameters.set("Listorder", listorder);
    return ServiceRequest::upload(
        kModule, "JoinScreenShotMission", std::move(parameters),
        {.contentFormat = kScreenshotContentFormat, .contentValues = {sid, tid, listorder}, .images = images});
}
