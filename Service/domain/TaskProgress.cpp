#include "domain/TaskProgress.h"

#include "domain/BeanLedger.h"
#include "store/ImageStore.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace service {

namespace {

// The client offers two picture slots at most, whatever a step asks for.
constexpr std::int64_t kMostPictureSlots = 2;

bool pictureCountFits(const TaskStep& step, std::size_t count)
{
    auto asked = std::max<std::int64_t>(step.pictureCount, 1);
    auto needed = std::min(asked, kMostPictureSlots);
    return static_cast<std::int64_t>(count) >= needed && static_cast<std::int64_t>(count) <= asked;
}

void recordStepDone(SQLite::Database& connection, std::int64_t userId, std::int64_t stepId, std::int64_t now)
{
    SQLite::Statement insert(connection, "INSERT INTO task_progress (user_id, step_id, completed_at) VALUES (?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, stepId);
    insert.bind(3, now);
    insert.exec();
}

}

bool TaskProgress::join(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId, std::int64_t now)
{
    SQLite::Statement insert(connection, "INSERT OR IGNORE INTO task_joins (user_id, task_id, joined_at) VALUES (?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, taskId);
    insert.bind(3, now);
    return insert.exec() > 0;
}

void TaskProgress::recordDownload(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId,
    const std::string& status, std::int64_t now)
{
    SQLite::Statement insert(connection, "INSERT INTO task_downloads (user_id, task_id, status, created_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, taskId);
    insert.bind(3, status);
    insert.bind(4, now);
    insert.exec();
}

std::int64_t TaskProgress::completeStep(SQLite::Database& connection, std::int64_t userId, std::int64_t stepId,
    std::int64_t beans, const std::string& reason, const std::string& reference, std::int64_t now)
{
    SQLite::Statement progress(connection, "INSERT OR IGNORE INTO task_progress (user_id, step_id, completed_at) VALUES (?, ?, ?)");
    progress.bind(1, userId);
    progress.bind(2, stepId);
    progress.bind(3, now);
    if (progress.exec() == 0 || beans == 0)
        return 0;
    BeanLedger::move(connection, userId, beans, reason, reference, now);
    return beans;
}

std::variant<std::int64_t, ErrorCode> TaskProgress::signIn(SQLite::Database& connection, std::int64_t userId,
    const UserTask& task, CalendarDay today, std::int64_t now)
{
    auto open = task.openSignIn();
    if (!open)
        return task.signedInToday() ? ErrorCode::AlreadySignedIn : ErrorCode::TaskStepNotOpen;

    SQLite::Statement insert(connection,
        "INSERT OR IGNORE INTO task_sign_ins (user_id, task_id, day, beans, step_id, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, task.id());
    insert.bind(3, today.number());
    insert.bind(4, open->beans);
    if (open->stepId)
        insert.bind(5, *open->stepId);
    else
        insert.bind(5);
    insert.bind(6, now);
    if (insert.exec() == 0)
        return ErrorCode::AlreadySignedIn;

    if (open->stepId)
        recordStepDone(connection, userId, *open->stepId, now);
    auto reference = "sign:" + std::to_string(task.id()) + ":" + today.text();
    BeanLedger::move(connection, userId, open->beans, "sign_in", reference, now);
    return open->beans;
}

std::variant<std::int64_t, ErrorCode> TaskProgress::submitScreenshot(SQLite::Database& connection, std::int64_t userId,
    const UserTask& task, const TaskStep& step, const std::vector<UploadedImage>& images, std::int64_t now)
{
    if (!pictureCountFits(step, images.size()))
        return ErrorCode::BadUpload;
    if (step.state != StepState::ToDo || !task.earlierStepsAllow(step))
        return ErrorCode::TaskStepNotOpen;

    join(connection, userId, task.id(), now);
    SQLite::Statement insert(connection, "INSERT INTO screenshots (user_id, step_id, created_at) VALUES (?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, step.id);
    insert.bind(3, now);
    insert.exec();
    auto screenshotId = connection.getLastInsertRowid();

    int position = 0;
    for (const auto& image : images) {
        auto imageId = ImageStore::save(connection, userId, image, now);
        SQLite::Statement link(connection, "INSERT INTO screenshot_images (screenshot_id, position, image_id) VALUES (?, ?, ?)");
        link.bind(1, screenshotId);
        link.bind(2, position++);
        link.bind(3, imageId);
        link.exec();
    }
    return screenshotId;
}

}
