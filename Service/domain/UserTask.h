#pragma once

// One app task as one user stands with it: the task's fields, its steps with
// the user's state of each, whether and when the user joined it, and the
// daily sign-in. It is read whole from the database on a connection the
// caller holds, and turned into the dictionary of the task hall's list. A
// page of tasks is read with three queries (tasks, steps, example pictures)
// however many tasks and steps it has, each found by index without a
// temporary table; so is one task.
//
// The rules it states:
// - a step is done once the user has its progress, under review while its
//   latest screenshot waits for the operator, and to do otherwise (also
//   after a rejected screenshot);
// - the task is not joined until the user reports a download or sends a
//   screenshot; joined, it is finished once every step is done, offered
//   again while a rejected screenshot's step waits, and joined otherwise;
// - a sign-in is open for a joined user whose first step is done (unless
//   that step is itself a sign-in) and who has not signed in to the task
//   today. It is the task's next sign-in step once its day has come (the
//   step's day offset counts from the day the user joined), or, when every
//   sign-in step is done, the task's daily sign-in beans, if any.

#include "base/JsonWriter.h"
#include "base/SiteAddress.h"
#include "domain/CalendarDay.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

enum class StepState { ToDo = 1, Done = 2, UnderReview = 3 };

enum class MissionState { NotJoined = 0, Joined = 1, Finished = 2, OfferedAgain = 3 };

enum class StepKind { Install, SignIn, Screenshot };

// A picture that shows what a screenshot step asks for.
struct ExamplePicture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string url;
};

struct TaskStep {
    std::int64_t id = 0;
    std::int64_t number = 0;
    StepKind kind = StepKind::Install;
    std::string text;
    std::int64_t beans = 0;
    std::int64_t dayOffset = 0;
    std::string proofText;
    std::string proofTip;
    std::int64_t pictureCount = 1;
    bool asksReview = false;
    std::vector<ExamplePicture> examples;
    StepState state = StepState::ToDo;
    bool rejected = false;
};

struct OpenSignIn {
    std::int64_t beans = 0;
    // The sign-in step it completes, if any.
    std::optional<std::int64_t> stepId;
};

class UserTask {
public:
    // The task as `userId` stands with it, or nothing for a task that is not
    // listed (unknown, inactive or not an app task).
    static std::optional<UserTask> load(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId,
        CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds);
    // The listed tasks from the `first`th (from 0), at most `count`, in the
    // list's order (the operator's sort order, then id).
    static std::vector<UserTask> loadPage(SQLite::Database& connection, std::int64_t userId, std::int64_t first,
        std::int64_t count, CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds);

    std::int64_t id() const { return m_id; }
    bool joined() const { return m_joinDay.has_value(); }
    bool signedInToday() const { return m_signedInTodayBeans.has_value(); }
    const std::vector<TaskStep>& steps() const { return m_steps; }
    const TaskStep* stepNumbered(std::int64_t number) const;
    // Whether the steps before `step` let it be done now: the first step is
    // done, or it is `step` itself, or its number says the task may start
    // with any step.
    bool earlierStepsAllow(const TaskStep& step) const;

    MissionState missionState() const;
    std::optional<OpenSignIn> openSignIn() const;

    // Writes the dictionary of the task hall's list, with the steps under
    // "Tasks". Addresses relative to the service (pictures, tracking) are
    // made absolute with `site`.
    void writeReply(JsonWriter& writer, const SiteAddress& site) const;

private:
    UserTask() = default;

    // The tasks `tasksQuery` reads (consecutive ones of the list, with
    // `parameters` bound from ?3), with their steps and example pictures.
    static std::vector<UserTask> loadListed(SQLite::Database& connection, const std::string& tasksQuery,
        const std::vector<std::int64_t>& parameters, std::int64_t userId, CalendarDay today,
        std::optional<std::int64_t> utcOffsetSeconds);

    std::int64_t m_id = 0;
    std::string m_name;
    std::string m_description;
    std::string m_iconUrl;
    std::string m_scheme;
    std::string m_storeUrl;
    std::string m_jumpUrl;
    std::string m_verifyUrl;
    std::string m_info;
    std::string m_introduce;
    std::int64_t m_beans = 0;
    std::int64_t m_size = 0;
    std::int64_t m_score = 0;
    std::int64_t m_dailySignInBeans = 0;
    std::int64_t m_signInBeansWithoutStep = 0;
    std::vector<TaskStep> m_steps;
    std::optional<CalendarDay> m_joinDay;
    CalendarDay m_today = CalendarDay::fromNumber(0);
    std::optional<std::int64_t> m_signedInTodayBeans;
};

}
