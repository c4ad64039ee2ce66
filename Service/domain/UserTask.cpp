#include "domain/UserTask.h"

#include "store/PreparedStatement.h"

#include <algorithm>

namespace service {

namespace {

// A task whose first step is numbered above this takes its screenshot steps
// in any order, before any other step is done.
constexpr std::int64_t kHighestOrderedFirstStep = 10;
constexpr std::string_view kSchemeSuffix = "://";

StepKind stepKindFromText(const std::string& text)
{
    if (text == "sign")
        return StepKind::SignIn;
    if (text == "screenshot")
        return StepKind::Screenshot;
    return StepKind::Install;
}

// The scheme without "://", however the operator wrote it.
std::string bareScheme(std::string scheme)
{
    if (scheme.ends_with(kSchemeSuffix))
        scheme.resize(scheme.size() - kSchemeSuffix.size());
    return scheme;
}

nlohmann::json examplesOf(SQLite::Database& connection, std::int64_t stepId)
{
    PreparedStatement query(connection,
        "SELECT url, width, height FROM task_step_examples WHERE step_id = ? ORDER BY position");
    query->bind(1, stepId);
    auto examples = nlohmann::json::array();
    while (query->executeStep()) {
        examples.push_back({ { "Width", query->getColumn(1).getInt64() }, { "Height", query->getColumn(2).getInt64() },
            { "Url", query->getColumn(0).getString() } });
    }
    return examples;
}

std::vector<TaskStep> stepsOf(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId)
{
    PreparedStatement query(connection,
        "SELECT s.id, s.step_order, s.kind, s.description, s.beans, s.day_offset, s.proof_text, s.proof_tip, "
        "s.picture_count, s.asks_review, "
        "EXISTS (SELECT 1 FROM task_progress p WHERE p.user_id = ?1 AND p.step_id = s.id), "
        "(SELECT status FROM screenshots c WHERE c.user_id = ?1 AND c.step_id = s.id ORDER BY c.id DESC LIMIT 1) "
        "FROM task_steps s WHERE s.task_id = ?2 ORDER BY s.step_order");
    query->bind(1, userId);
    query->bind(2, taskId);
    std::vector<TaskStep> steps;
    while (query->executeStep()) {
        TaskStep step;
        step.id = query->getColumn(0).getInt64();
        step.number = query->getColumn(1).getInt64();
        step.kind = stepKindFromText(query->getColumn(2).getString());
        step.text = query->getColumn(3).getString();
        step.beans = query->getColumn(4).getInt64();
        step.dayOffset = query->getColumn(5).getInt64();
        step.proofText = query->getColumn(6).getString();
        step.proofTip = query->getColumn(7).getString();
        step.pictureCount = query->getColumn(8).getInt64();
        step.asksReview = query->getColumn(9).getInt() != 0;
        auto screenshot = query->getColumn(11);
        if (query->getColumn(10).getInt() != 0)
            step.state = StepState::Done;
        else if (!screenshot.isNull() && screenshot.getString() == "pending")
            step.state = StepState::UnderReview;
        else
            step.rejected = !screenshot.isNull() && screenshot.getString() == "rejected";
        steps.push_back(std::move(step));
    }
    for (auto& step : steps)
        step.examples = examplesOf(connection, step.id);
    return steps;
}

std::optional<std::int64_t> integerOf(SQLite::Database& connection, const char* sql, std::int64_t userId,
    std::int64_t taskId, std::optional<std::int64_t> day = std::nullopt)
{
    PreparedStatement query(connection, sql);
    query->bind(1, userId);
    query->bind(2, taskId);
    if (day)
        query->bind(3, *day);
    if (!query->executeStep() || query->getColumn(0).isNull())
        return std::nullopt;
    return query->getColumn(0).getInt64();
}

nlohmann::json examplesReply(const nlohmann::json& examples, const SiteAddress& site)
{
    auto reply = examples;
    for (auto& example : reply)
        example["Url"] = site.absolute(example["Url"].get<std::string>());
    return reply;
}

nlohmann::json stepReply(const TaskStep& step, const SiteAddress& site)
{
    return {
        // The client compares step numbers as texts.
        { "Step", std::to_string(step.number) },
        { "State", static_cast<int>(step.state) },
        { "GiftBean", step.beans },
        { "Info", step.text },
        { "Info1", step.proofText },
        { "Info2", step.proofTip },
        { "Pic", examplesReply(step.examples, site) },
        { "Pic_num", step.pictureCount },
        { "Is_pl", step.asksReview ? 1 : 0 },
    };
}

}

std::optional<UserTask> UserTask::load(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId,
    CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds)
{
    PreparedStatement query(connection,
        "SELECT title, description, icon_url, url_scheme, download_url, click_url, verify_url, info, introduce, "
        "beans, app_size, app_score, sign_in_beans FROM tasks "
        "WHERE id = ? AND active = 1 AND kind IN ('app', 'screenshot')");
    query->bind(1, taskId);
    if (!query->executeStep())
        return std::nullopt;

    UserTask task;
    task.m_id = taskId;
    int column = 0;
    for (auto* field : { &task.m_name, &task.m_description, &task.m_iconUrl, &task.m_scheme, &task.m_storeUrl,
             &task.m_jumpUrl, &task.m_verifyUrl, &task.m_info, &task.m_introduce })
        *field = query->getColumn(column++).getString();
    for (auto* field : { &task.m_beans, &task.m_size, &task.m_score, &task.m_dailySignInBeans })
        *field = query->getColumn(column++).getInt64();
    task.m_scheme = bareScheme(task.m_scheme);
    task.m_steps = stepsOf(connection, userId, taskId);
    task.m_today = today;

    if (auto joinedAt = integerOf(connection, "SELECT joined_at FROM task_joins WHERE user_id = ? AND task_id = ?", userId, taskId))
        task.m_joinDay = CalendarDay::of(*joinedAt, utcOffsetSeconds);
    task.m_signedInTodayBeans = integerOf(connection,
        "SELECT beans FROM task_sign_ins WHERE user_id = ? AND task_id = ? AND day = ?", userId, taskId, today.number());
    task.m_signInBeansWithoutStep = integerOf(connection,
        "SELECT COALESCE(SUM(beans), 0) FROM task_sign_ins WHERE user_id = ? AND task_id = ? AND step_id IS NULL",
        userId, taskId).value_or(0);
    return task;
}

const TaskStep* UserTask::stepNumbered(std::int64_t number) const
{
    auto found = std::find_if(m_steps.begin(), m_steps.end(), [&](const TaskStep& step) { return step.number == number; });
    return found == m_steps.end() ? nullptr : &*found;
}

bool UserTask::earlierStepsAllow(const TaskStep& step) const
{
    if (m_steps.empty())
        return false;
    const auto& first = m_steps.front();
    return first.id == step.id || first.state == StepState::Done || first.number > kHighestOrderedFirstStep;
}

MissionState UserTask::missionState() const
{
    if (!joined())
        return MissionState::NotJoined;
    if (std::all_of(m_steps.begin(), m_steps.end(), [](const TaskStep& step) { return step.state == StepState::Done; }))
        return MissionState::Finished;
    if (std::any_of(m_steps.begin(), m_steps.end(), [](const TaskStep& step) { return step.rejected; }))
        return MissionState::OfferedAgain;
    return MissionState::Joined;
}

std::optional<OpenSignIn> UserTask::openSignIn() const
{
    if (!joined() || m_signedInTodayBeans)
        return std::nullopt;
    if (!m_steps.empty() && m_steps.front().kind != StepKind::SignIn && m_steps.front().state != StepState::Done)
        return std::nullopt;
    auto next = std::find_if(m_steps.begin(), m_steps.end(),
        [](const TaskStep& step) { return step.kind == StepKind::SignIn && step.state != StepState::Done; });
    if (next != m_steps.end()) {
        if (m_today < m_joinDay->plusDays(next->dayOffset) || next->beans <= 0)
            return std::nullopt;
        return OpenSignIn { next->beans, next->id };
    }
    if (m_dailySignInBeans <= 0)
        return std::nullopt;
    return OpenSignIn { m_dailySignInBeans, std::nullopt };
}

nlohmann::json UserTask::toReply(const SiteAddress& site) const
{
    std::int64_t earned = m_signInBeansWithoutStep;
    auto steps = nlohmann::json::array();
    for (const auto& step : m_steps) {
        if (step.state == StepState::Done)
            earned += step.beans;
        steps.push_back(stepReply(step, site));
    }
    std::int64_t signIn = 0;
    if (m_signedInTodayBeans)
        signIn = *m_signedInTodayBeans;
    else if (auto open = openSignIn())
        signIn = open->beans;

    return {
        { "AppId", m_id },
        { "AppName", m_name },
        { "AppSize", m_size },
        { "AppScore", m_score },
        { "AppIcon", site.absolute(m_iconUrl) },
        { "AppInfo", m_info },
        { "AppUrl", site.absolute(m_storeUrl) },
        { "GiftBeanNum", m_beans },
        { "GetBeanNum", earned },
        { "Introduce", m_introduce },
        { "UrlJump", site.absolute(m_jumpUrl) },
        { "UrlVerify", site.absolute(m_verifyUrl) },
        { "Description", m_description },
        { "SignIn", signIn },
        { "Schemes", m_scheme },
        { "SignInState", m_signedInTodayBeans ? 1 : 0 },
        { "MissionState", static_cast<int>(missionState()) },
        { "Tasks", steps },
    };
}

}
