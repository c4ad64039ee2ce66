/*
 * Loads app tasks with one user's standing on them and writes them for replies. loadListed runs
 * three queries in turn: the tasks, then all their steps with the user's progress, then the steps'
 * example pictures. The later rows are attached through id maps, not one query per task. Steps end
 * up ordered by number and examples by position. The loaded UserTask then answers which step and
 * sign-in are open and which mission state to show, and writeReply emits the client's dictionary.
 */
#include "domain/UserTask.h"

#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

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
    // Any kind text other than "sign" and "screenshot" makes an install step.
    return StepKind::Install;
}

// The scheme without "://", however the operator wrote it.
std::string bareScheme(std::string scheme)
{
    if (scheme.ends_with(kSchemeSuffix))
        scheme.resize(scheme.size() - kSchemeSuffix.size());
    return scheme;
}

// The listed tasks (active app tasks) with the user's join and sign-ins, and
// each task's place in the list. ?1 is the user, ?2 today's day number.
const std::string& listedTasks()
{
    // loadListed reads these columns by position. Column 0 is the id, 1 to 9 are texts, 10 to 13
    // are numbers, and 14 is the join time. Column 15 is today's sign-in beans (NULL when none),
    // 16 is the sum of sign-ins made without a step, and 17 is the sort order. The trailing space
    // lets callers append a condition or an ORDER BY.
    static const std::string query = "SELECT t.id, t.title, t.description, t.icon_url, t.url_scheme, t.download_url, "
                                     "t.click_url, t.verify_url, t.info, t.introduce, t.beans, t.app_size, t.app_score, "
                                     "t.sign_in_beans, j.joined_at, "
                                     "(SELECT beans FROM task_sign_ins i WHERE i.user_id = ?1 AND i.task_id = t.id AND i.day = ?2), "
                                     "(SELECT COALESCE(SUM(beans), 0) FROM task_sign_ins i "
                                     "WHERE i.user_id = ?1 AND i.task_id = t.id AND i.step_id IS NULL), "
                                     "t.sort_order "
                                     "FROM tasks t LEFT JOIN task_joins j ON j.user_id = ?1 AND j.task_id = t.id "
                                     "WHERE t.active = 1 AND t.kind IN ('app', 'screenshot') ";
    return query;
}

// One listed task by its id (?3).
const std::string& taskWithId()
{
    static const std::string query = listedTasks() + "AND t.id = ?3";
    return query;
}

// A page of the list: ?3 tasks from the ?4th, in the list's order.
const std::string& tasksOfPage()
{
    // This order, sort_order then id, is the same one kListedBetween's row-value range walks,
    // which is what lets the steps query find exactly these tasks.
    static const std::string query = listedTasks() + "ORDER BY t.sort_order, t.id LIMIT ?3 OFFSET ?4";
    return query;
}

// The listed tasks from the place (?3 sort order, ?4 id) to the place (?5, ?6) in
// the list: the tasks just read, found by their index without a temporary table.
constexpr std::string_view kListedBetween = "t.active = 1 AND t.kind IN ('app', 'screenshot') "
                                            "AND (t.sort_order, t.id) BETWEEN (?3, ?4) AND (?5, ?6)";

// The steps of those tasks with the user's progress on each.
const std::string& stepsOfTasks()
{
    // Column 11 is 1 when the step is done. Column 12 is the status of the user's latest
    // screenshot for the step (highest id), or NULL when there is none.
    static const std::string query = "SELECT s.task_id, s.id, s.step_order, s.kind, s.description, s.beans, s.day_offset, "
                                     "s.proof_text, s.proof_tip, s.picture_count, s.asks_review, "
                                     "EXISTS (SELECT 1 FROM task_progress p WHERE p.user_id = ?1 AND p.step_id = s.id), "
                                     "(SELECT status FROM screenshots c WHERE c.user_id = ?1 AND c.step_id = s.id "
                                     "ORDER BY c.id DESC LIMIT 1) "
                                     "FROM tasks t JOIN task_steps s ON s.task_id = t.id WHERE "
        + std::string(kListedBetween);
    return query;
}

// The example pictures of those tasks' steps.
const std::string& examplesOfTasks()
{
    static const std::string query = "SELECT e.step_id, e.position, e.url, e.width, e.height "
                                     "FROM tasks t JOIN task_steps s ON s.task_id = t.id "
                                     "JOIN task_step_examples e ON e.step_id = s.id WHERE "
        + std::string(kListedBetween);
    return query;
}

TaskStep stepFrom(SQLite::Statement& row)
{
    // Done wins over a pending screenshot. A step neither done nor under review keeps its default
    // state, and is marked rejected only when its latest screenshot was rejected. An older
    // rejection followed by a newer upload therefore does not count.
    TaskStep step;
    step.id = row.getColumn(1).getInt64();
    step.number = row.getColumn(2).getInt64();
    step.kind = stepKindFromText(row.getColumn(3).getString());
    step.text = row.getColumn(4).getString();
    step.beans = row.getColumn(5).getInt64();
    step.dayOffset = row.getColumn(6).getInt64();
    step.proofText = row.getColumn(7).getString();
    step.proofTip = row.getColumn(8).getString();
    step.pictureCount = row.getColumn(9).getInt64();
    step.asksReview = row.getColumn(10).getInt() != 0;
    auto screenshot = row.getColumn(12);
    if (row.getColumn(11).getInt() != 0)
        step.state = StepState::Done;
    else if (!screenshot.isNull() && screenshot.getString() == "pending")
        step.state = StepState::UnderReview;
    else
        step.rejected = !screenshot.isNull() && screenshot.getString() == "rejected";
    return step;
}

void writeExamples(JsonWriter& writer, const std::vector<ExamplePicture>& examples, const SiteAddress& site)
{
    writer.beginArray();
    for (const auto& example : examples) {
        // Keys go in sorted order, as in writeStep, with the URL made absolute for the site.
        writer.beginObject()
            .key("Height").integer(example.height)
            .key("Url").string(site.absolute(example.url))
            .key("Width").integer(example.width)
            .endObject();
    }
    writer.endArray();
}

// The keys in the order a reply's dictionary keeps them (sorted).
void writeStep(JsonWriter& writer, const TaskStep& step, const SiteAddress& site)
{
    writer.beginObject()
        .key("GiftBean").integer(step.beans)
        .key("Info").string(step.text)
        .key("Info1").string(step.proofText)
        .key("Info2").string(step.proofTip)
        .key("Is_pl").integer(step.asksReview ? 1 : 0)
        .key("Pic");
    writeExamples(writer, step.examples, site);
    writer.key("Pic_num").integer(step.pictureCount)
        .key("State").integer(static_cast<int>(step.state))
        // The client compares step numbers as texts.
        .key("Step").string(std::to_string(step.number))
        .endObject();
}

}

std::optional<UserTask> UserTask::load(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId,
    CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds)
{
    // The id binds as ?3. An unknown, inactive or non-app task gives no row and so nothing.
    auto tasks = loadListed(connection, taskWithId(), { taskId }, userId, today, utcOffsetSeconds);
    if (tasks.empty())
        return std::nullopt;
    return std::move(tasks.front());
}

std::vector<UserTask> UserTask::loadPage(SQLite::Database& connection, std::int64_t userId, std::int64_t first,
    std::int64_t count, CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds)
{
    // count and first bind to ?3 and ?4 in that order, matching LIMIT then OFFSET.
    return loadListed(connection, tasksOfPage(), { count, first }, userId, today, utcOffsetSeconds);
}

std::vector<UserTask> UserTask::loadListed(SQLite::Database& connection, const std::string& tasksQuery,
    const std::vector<std::int64_t>& parameters, std::int64_t userId, CalendarDay today,
    std::optional<std::int64_t> utcOffsetSeconds)
{
    // Every query shares ?1 (the user) and ?2 (today's day number). The extra values bind from ?3
    // on, in the order given.
    auto run = [&](const std::string& query, const std::vector<std::int64_t>& values,
                   const std::function<void(SQLite::Statement&)>& eachRow) {
        PreparedStatement statement(connection, query);
        statement->bind(1, userId);
        statement->bind(2, today.number());
        int parameter = 3;
        for (auto value : values)
            statement->bind(parameter++, value);
        while (statement->executeStep())
            eachRow(*statement);
    };

    std::vector<UserTask> tasks;
    std::vector<std::int64_t> sortOrders;
    run(tasksQuery, parameters, [&](SQLite::Statement& row) {
        UserTask task;
        task.m_id = row.getColumn(0).getInt64();
        int column = 1;
        // Pointers to the new task's members let one loop fill the texts from columns 1 to 9, and
        // the next loop fill the numbers from 10 to 13. Both lists must follow the SELECT list's
        // order.
        for (auto* field : { &task.m_name, &task.m_description, &task.m_iconUrl, &task.m_scheme, &task.m_storeUrl,
                 &task.m_jumpUrl, &task.m_verifyUrl, &task.m_info, &task.m_introduce })
            *field = row.getColumn(column++).getString();
        for (auto* field : { &task.m_beans, &task.m_size, &task.m_score, &task.m_dailySignInBeans })
            *field = row.getColumn(column++).getInt64();
        task.m_scheme = bareScheme(task.m_scheme);
        task.m_today = today;
        // The join day is taken in the given UTC offset, so sign-in day offsets count from that
        // calendar day.
        if (auto joinedAt = row.getColumn(column++); !joinedAt.isNull())
            task.m_joinDay = CalendarDay::of(joinedAt.getInt64(), utcOffsetSeconds);
        // Set only when a sign-in row exists for today, so a recorded 0 still counts as signed in.
        if (auto signedInToday = row.getColumn(column++); !signedInToday.isNull())
            task.m_signedInTodayBeans = signedInToday.getInt64();
        task.m_signInBeansWithoutStep = row.getColumn(column++).getInt64();
        // Column 17 is read without advancing. It is kept apart from the task only to bound the
        // later queries.
        sortOrders.push_back(row.getColumn(column).getInt64());
        tasks.push_back(std::move(task));
    });
    if (tasks.empty())
        return tasks;

    // The tasks read are consecutive in the list, so their steps are those
    // of the listed tasks from the first one's place to the last one's.
    const std::vector<std::int64_t> between { sortOrders.front(), tasks.front().m_id, sortOrders.back(), tasks.back().m_id };
    // Holds pointers into tasks, which stay valid because nothing is added to the vector after
    // this point.
    std::unordered_map<std::int64_t, UserTask*> taskWithId;
    for (auto& task : tasks)
        taskWithId[task.m_id] = &task;
    run(stepsOfTasks(), between, [&](SQLite::Statement& row) {
        // at() throws if a step row names a task that is not in the map.
        taskWithId.at(row.getColumn(0).getInt64())->m_steps.push_back(stepFrom(row));
    });

    std::unordered_map<std::int64_t, TaskStep*> stepWithId;
    for (auto& task : tasks) {
        // Sorting by step number puts steps in the client's order and makes the front the first
        // step that earlierStepsAllow and openSignIn test. Pointers are taken only after the sort,
        // so none is moved from under its map entry.
        std::sort(task.m_steps.begin(), task.m_steps.end(),
            [](const TaskStep& left, const TaskStep& right) { return left.number < right.number; });
        for (auto& step : task.m_steps)
            stepWithId[step.id] = &step;
    }

    std::unordered_map<TaskStep*, std::vector<std::pair<std::int64_t, ExamplePicture>>> examplesAt;
    run(examplesOfTasks(), between, [&](SQLite::Statement& row) {
        // Columns are step id, position, url, width and height; ExamplePicture takes width,
        // height, then url.
        examplesAt[stepWithId.at(row.getColumn(0).getInt64())].emplace_back(row.getColumn(1).getInt64(),
            ExamplePicture { row.getColumn(3).getInt64(), row.getColumn(4).getInt64(), row.getColumn(2).getString() });
    });
    for (auto& [step, examples] : examplesAt) {
        std::sort(examples.begin(), examples.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
        for (auto& example : examples)
            step->examples.push_back(std::move(example.second));
    }
    return tasks;
}

const TaskStep* UserTask::stepNumbered(std::int64_t number) const
{
    // A linear search that returns the first step with that number, or null when none has it.
    auto found = std::find_if(m_steps.begin(), m_steps.end(), [&](const TaskStep& step) { return step.number == number; });
    return found == m_steps.end() ? nullptr : &*found;
}

bool UserTask::earlierStepsAllow(const TaskStep& step) const
{
    if (m_steps.empty())
        return false;
    const auto& first = m_steps.front();
    // A step is open when it is the first step, when the first is done, or when the first is
    // numbered above 10. For example, a first step numbered 11 lets any step go first, while a
    // first step numbered 1 keeps the others closed until it is done.
    return first.id == step.id || first.state == StepState::Done || first.number > kHighestOrderedFirstStep;
}

MissionState UserTask::missionState() const
{
    if (!joined())
        return MissionState::NotJoined;
    // A task with no steps counts as finished, since all_of holds on an empty range.
    if (std::all_of(m_steps.begin(), m_steps.end(), [](const TaskStep& step) { return step.state == StepState::Done; }))
        return MissionState::Finished;
    if (std::any_of(m_steps.begin(), m_steps.end(), [](const TaskStep& step) { return step.rejected; }))
        return MissionState::OfferedAgain;
    return MissionState::Joined;
}

std::optional<OpenSignIn> UserTask::openSignIn() const
{
    // Tests whether today's row exists, not its beans, so a 0 credit still closes the day.
    if (!joined() || m_signedInTodayBeans)
        return std::nullopt;
    // A first step that is not a sign-in must be done before any sign-in opens.
    if (!m_steps.empty() && m_steps.front().kind != StepKind::SignIn && m_steps.front().state != StepState::Done)
        return std::nullopt;
    auto next = std::find_if(m_steps.begin(), m_steps.end(),
        [](const TaskStep& step) { return step.kind == StepKind::SignIn && step.state != StepState::Done; });
    if (next != m_steps.end()) {
        // The next undone sign-in step opens on the join day plus its day offset: joined on day D
        // with offset 2, it opens on D+2. A step worth no beans never opens, and later sign-in
        // steps wait behind it.
        if (m_today < m_joinDay->plusDays(next->dayOffset) || next->beans <= 0)
            return std::nullopt;
        return OpenSignIn { next->beans, next->id };
    }
    // Once no sign-in step is left undone, the task's daily sign-in takes over, with no step id to
    // record.
    if (m_dailySignInBeans <= 0)
        return std::nullopt;
    return OpenSignIn { m_dailySignInBeans, std::nullopt };
}

void UserTask::writeReply(JsonWriter& writer, const SiteAddress& site) const
{
    // Beans earned on this task: sign-ins made without a step plus every done step's beans. For
    // example, 30 plus done steps worth 100 and 50 gives a GetBeanNum of 180.
    std::int64_t earned = m_signInBeansWithoutStep;
    for (const auto& step : m_steps) {
        if (step.state == StepState::Done)
            earned += step.beans;
    }
    // Shows today's credited beans when signed in, otherwise what the open sign-in would pay,
    // otherwise 0.
    std::int64_t signIn = 0;
    if (m_signedInTodayBeans)
        signIn = *m_signedInTodayBeans;
    else if (auto open = openSignIn())
        signIn = open->beans;

    // The keys in the order a reply's dictionary keeps them (sorted).
    writer.beginObject()
        .key("AppIcon").string(site.absolute(m_iconUrl))
        .key("AppId").integer(m_id)
        .key("AppInfo").string(m_info)
        .key("AppName").string(m_name)
        .key("AppScore").integer(m_score)
        .key("AppSize").integer(m_size)
        .key("AppUrl").string(site.absolute(m_storeUrl))
        .key("Description").string(m_description)
        .key("GetBeanNum").integer(earned)
        .key("GiftBeanNum").integer(m_beans)
        .key("Introduce").string(m_introduce)
        .key("MissionState").integer(static_cast<int>(missionState()))
        .key("Schemes").string(m_scheme)
        .key("SignIn").integer(signIn)
        .key("SignInState").integer(m_signedInTodayBeans ? 1 : 0)
        .key("Tasks")
        .beginArray();
    for (const auto& step : m_steps)
        writeStep(writer, step, site);
    writer.endArray()
        .key("UrlJump").string(site.absolute(m_jumpUrl))
        .key("UrlVerify").string(site.absolute(m_verifyUrl))
        .endObject();
}

}
