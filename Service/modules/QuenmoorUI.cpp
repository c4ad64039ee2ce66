/*
 * Serves the task hall's requests as free functions over the Request and the shared
 * ServiceContext, tied to their method names by registerIn. Most open their own transaction on
 * context.database. GetApps1 reads in the session check's transaction, and SetSign and
 * JoinScreenShotMission write through RequestTokens, so a resend gets the kept reply.
 * JoinScreenShotMission is checked twice: before its pictures are decoded, then again in the write
 * transaction that stores them. Refusals of the task rules become reply codes through
 * RefusalCodes.
 */
#include "modules/QuenmoorUI.h"

#include "domain/Crypto.h"
#include "domain/TaskBoard.h"
#include "domain/TaskProgress.h"
#include "modules/PageNumber.h"
#include "modules/RefusalCodes.h"
#include "modules/RequestTokens.h"
#include "modules/UploadChecks.h"
#include "store/AnonymousReports.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <variant>

namespace service {

namespace {

// Counted in bytes, not characters; a longer name is refused with MalformedRequest.
constexpr std::size_t kMostStatisticsNameBytes = 64;

// Each pair is a SpecalMission reply key and the setting read for it, with 0 passed as the
// default.
constexpr std::array<std::pair<const char*, const char*>, 8> kFlagSettings { {
    { "Mz", "duty_view" },
    { "Hd", "activity_view" },
    { "Ad", "featured_ad" },
    { "Dc", "featured_dc" },
    { "Fl", "featured_fl" },
    { "Qd", "featured_qd" },
    { "Sd", "featured_sd" },
    { "Xt", "featured_xt" },
} };

// Goes through unsigned char so bytes above 127 never reach std::tolower as negative values; only
// single-byte letters change.
std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Enabled walls come in sort_order, with ties broken by id so the order is the same on every read.
// The bonus is sent twice, as text in gold and as a number in add_gold, and the icon is made
// absolute against the site address.
nlohmann::json offerWalls(SQLite::Database& connection, const SiteAddress& site)
{
    SQLite::Statement query(connection,
        "SELECT description, bonus_beans, icon_url, name, code, new_offers FROM offer_walls "
        "WHERE enabled = 1 ORDER BY sort_order, id");
    auto walls = nlohmann::json::array();
    while (query.executeStep()) {
        auto bonus = query.getColumn(1).getInt64();
        walls.push_back({
            { "content", query.getColumn(0).getString() },
            { "gold", std::to_string(bonus) },
            { "icon", site.absolute(query.getColumn(2).getString()) },
            { "name", query.getColumn(3).getString() },
            { "nick", query.getColumn(4).getString() },
            { "add_ad", query.getColumn(5).getInt64() },
            { "add_gold", bonus },
        });
    }
    return walls;
}

// Every candidate day is computed and compared, so the time taken tells nothing.
bool signInIsSigned(const std::string& appId, const std::string& sign, CalendarDay today, const std::string& key)
{
    bool matched = false;
    // The sign must equal the MD5 hex of the app id text, the day's text and the key joined in
    // that order, for the service's yesterday, today or tomorrow.
    for (auto day : { today.plusDays(-1), today, today.plusDays(1) })
        matched |= Crypto::equalInConstantTime(sign, Crypto::md5Hex(appId + day.text() + key));
    return matched;
}

// "SpecalMission": the entry and featured-card flags, and the enabled offer walls beside the body.
Reply specalMission(const Request&, ServiceContext& context)
{
    // Flags and walls are read in one read transaction; the walls go beside body under jf, not
    // inside it.
    return context.database->read([&](SQLite::Database& connection) {
        nlohmann::json body = nlohmann::json::object();
        for (const auto& [key, setting] : kFlagSettings)
            body[key] = Settings::integer(connection, setting, 0);
        return Reply::success(std::move(body), { { "jf", offerWalls(connection, context.site) } });
    });
}

// "GetApps1": one page of the app tasks as the user stands with them, read
// in the transaction of the session check.
Reply getApps1(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    const auto asked = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&asked))
        return Reply::failure(*refusal);
    const auto page = std::get<std::int64_t>(asked);
    auto total = TaskBoard::taskCount(connection);
    auto pages = TaskBoard::pageCount(total);
    // PageNumber has already refused pages below 1, so only the top is checked here: with 3 pages,
    // page 4 is refused rather than answered empty.
    if (page > pages)
        return Reply::failure(ErrorCode::PageOutOfRange);
    auto appOpen = Settings::integer(connection, "app_open", 0);
    // Written as it is read: a page's reply is the largest the task hall asks for.
    return Reply::written([&](JsonWriter& writer) {
        // Keys go out in this order: AppOpen, the Apps page that TaskBoard writes in place, then
        // CurPage, MaxNum (the task count) and MaxPage.
        writer.beginObject().key("AppOpen").integer(appOpen).key("Apps");
        TaskBoard::writePage(writer, connection, request.session->userId, page, context.config.today(),
            context.config.utcOffsetSeconds, context.site);
        writer.key("CurPage").integer(page).key("MaxNum").integer(total).key("MaxPage").integer(pages).endObject();
    });
}

// "Appdown": the user's download of a task, which joins it.
Reply appdown(const Request& request, ServiceContext& context)
{
    auto taskId = request.params().integer("Tid");
    if (!taskId)
        return Reply::failure(ErrorCode::MissingParameter);
    auto userId = request.session->userId;
    auto today = context.config.today();
    auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        auto offset = context.config.utcOffsetSeconds;
        if (!UserTask::load(connection, userId, *taskId, today, offset))
            return Reply::failure(ErrorCode::UnknownTask);
        TaskProgress::join(connection, userId, *taskId, now);
        TaskProgress::recordDownload(connection, userId, *taskId, request.params().textOrEmpty("Status"), now);
        // Loaded again after the join, so MissionState shows the state the join produced.
        auto task = UserTask::load(connection, userId, *taskId, today, offset);
        return Reply::success({ { "MissionState", static_cast<int>(task->missionState()) } });
    });
}

// "SetSign": the daily sign-in of a task, paid once a day.
Reply setSign(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    auto appIdText = params.text("AppId");
    // AppId is read twice: as text for the signature, exactly as sent, and as an integer for the
    // task id; both must be readable.
    auto taskId = params.integer("AppId");
    if (!appIdText || !taskId)
        return Reply::failure(ErrorCode::MissingParameter);
    auto today = context.config.today();
    // Checked before any transaction or token lookup, so a badly signed request touches no table
    // and keeps no outcome.
    if (!signInIsSigned(*appIdText, lowercase(params.textOrEmpty("Sign")), today, context.config.signInKey))
        return Reply::failure(ErrorCode::BadSignature);

    auto userId = request.session->userId;
    auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        auto task = UserTask::load(connection, userId, *taskId, today, context.config.utcOffsetSeconds);
        if (!task)
            return Reply::failure(ErrorCode::UnknownTask);
        // signIn gives either a Refusal, answered with its code, or the number sent back as
        // SignIn.
        auto outcome = TaskProgress::signIn(connection, userId, *task, today, now);
        if (auto* error = std::get_if<Refusal>(&outcome))
            return RefusalCodes::reply(*error);
        return Reply::success({ { "SignIn", std::get<std::int64_t>(outcome) } });
    });
}

// "jfqClick": a tap on an offer wall, counted by the wall's statistics name.
Reply jfqClick(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    std::string name;
    // With a dictionary, an empty or absent name is MissingParameter; with no dictionary at all,
    // the click counts under the empty name.
    if (params.hasDictionary()) {
        name = params.textOrEmpty("name");
        if (name.empty())
            return Reply::failure(ErrorCode::MissingParameter);
        if (name.size() > kMostStatisticsNameBytes)
            return Reply::failure(ErrorCode::MalformedRequest);
    }
    std::optional<std::int64_t> userId;
    if (request.session)
        userId = request.session->userId;
    auto now = context.now();
    // The quota is taken before the write transaction opens, so a refused click costs no database
    // write.
    if (!context.takeAnonymousWrite(*context.wallClicks, request.clientAddress, userId, now))
        return Reply::failure(ErrorCode::TooManyWrites);
    return context.database->write([&](SQLite::Database& connection) {
        auto clicks = AnonymousReports::recordWallClick(connection, userId, name, now, context.config.reportsKeptSince(now));
        return Reply::success({ { "Clicks", clicks } });
    });
}

// The task "JoinScreenShotMission" names, with the number of its screenshot
// step, or the code to refuse the request with.
struct ScreenshotStep {
    UserTask task;
    std::int64_t stepNumber = 0;

    // Needs no check: screenshotStep builds a ScreenshotStep only after stepNumbered has found
    // this step.
    const TaskStep& step() const { return *task.stepNumbered(stepNumber); }
};

std::variant<ScreenshotStep, ErrorCode> screenshotStep(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    const auto& params = request.params();
    auto taskId = params.integer("Tid");
    auto stepNumber = params.integer("Listorder");
    if (!taskId || !stepNumber)
        return ErrorCode::MissingParameter;
    auto task = UserTask::load(connection, request.session->userId, *taskId, context.config.today(),
        context.config.utcOffsetSeconds);
    const auto* step = task ? task->stepNumbered(*stepNumber) : nullptr;
    // No task, no step of that number and a step of another kind all give UnknownTask.
    if (!step || step->kind != StepKind::Screenshot)
        return ErrorCode::UnknownTask;
    // The step is kept by number, not by the pointer found above, and step() finds it again in the
    // moved task.
    return ScreenshotStep { std::move(*task), *stepNumber };
}

// What "JoinScreenShotMission" refuses before the pictures are decoded: an
// unknown task or step, a step not open or the wrong number of pictures,
// the picture caps.
std::optional<ErrorCode> joinScreenShotMissionBeforeDecoding(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    const auto target = screenshotStep(request, context, connection);
    if (const auto* refusal = std::get_if<ErrorCode>(&target))
        return *refusal;
    const auto& found = std::get<ScreenshotStep>(target);
    // Counts the pictures of the undecoded body, so a wrong number is refused before any decoding.
    if (const auto refusal = TaskProgress::screenshotRefusal(found.task, found.step(), request.body.pictures.size()))
        return RefusalCodes::codeOf(*refusal);
    return UploadChecks::pictureCaps(request, context, connection);
}

// "JoinScreenShotMission": the uploaded pictures of a screenshot step, which put it under review.
Reply joinScreenShotMission(const Request& request, ServiceContext& context)
{
    // A missing Tid or Listorder is refused before RequestTokens, so no transaction opens and
    // nothing is kept.
    if (!request.params().integer("Tid") || !request.params().integer("Listorder"))
        return Reply::failure(ErrorCode::MissingParameter);
    auto userId = request.session->userId;
    auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        // Looked up again inside the write transaction, so the step is checked as it stands when
        // the pictures are stored.
        const auto target = screenshotStep(request, context, connection);
        if (const auto* refusal = std::get_if<ErrorCode>(&target))
            return Reply::failure(*refusal);
        const auto& found = std::get<ScreenshotStep>(target);
        auto outcome = TaskProgress::submitScreenshot(connection, userId, found.task, found.step(), request.images, now);
        if (auto* error = std::get_if<Refusal>(&outcome))
            return RefusalCodes::reply(*error);
        return Reply::success({ { "State", static_cast<int>(StepState::UnderReview) } });
    });
}

}

void QuenmoorUI::registerIn(Handlers& handlers)
{
    handlers.add("QuenmoorUI", "SpecalMission", SessionPolicy::Required, specalMission);
    handlers.addRead("QuenmoorUI", "GetApps1", SessionPolicy::Required, getApps1);
    handlers.add("QuenmoorUI", "Appdown", SessionPolicy::Required, appdown);
    handlers.add("QuenmoorUI", "SetSign", SessionPolicy::Required, setSign);
    handlers.add("QuenmoorUI", "jfqClick", SessionPolicy::Optional, jfqClick);
    // Both checks given here can refuse the upload before joinScreenShotMission runs with the
    // decoded pictures.
    handlers.addUpload("QuenmoorUI", "JoinScreenShotMission",
        { joinScreenShotMissionBeforeDecoding, TaskProgress::screenshotHeaderRefusal }, joinScreenShotMission);
}

}
