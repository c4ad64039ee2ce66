/*
 * Writes a user's progress on app tasks: joins, download reports, done steps, the daily sign-in,
 * and screenshot uploads with their pictures. Repeats are caught by the tables' keys through
 * INSERT OR IGNORE, where a zero change count means the row was already there. Beans move through
 * BeanLedger only after the row that proves the claim has gone in. A screenshot upload is checked
 * in two passes before anything is written: first the picture count and the step's state, then
 * each picture's header size.
 */
#include "domain/TaskProgress.h"

#include "domain/BeanLedger.h"
#include "store/ImageStore.h"
#include "store/PreparedStatement.h"

#include <algorithm>

namespace service {

namespace {

// The client offers two picture slots at most, whatever a step asks for.
constexpr std::int64_t kMostPictureSlots = 2;

bool pictureCountFits(const TaskStep& step, std::size_t count)
{
    // A step asking for zero pictures or fewer needs one. The two client slots cap the minimum, so
    // pictureCount 3 accepts 2 or 3 pictures and pictureCount 1 accepts exactly one.
    auto asked = std::max<std::int64_t>(step.pictureCount, 1);
    auto needed = std::min(asked, kMostPictureSlots);
    return static_cast<std::int64_t>(count) >= needed && static_cast<std::int64_t>(count) <= asked;
}

// A screenshot is the size of a phone's or a tablet's screen, upright or
// sideways: its shorter side is at least that of the smallest screen, and
// its sides stand between a tablet's 4:3 and the tallest phone's 2.2:1. The
// longest side is bounded for every picture already (PictureIntake).
constexpr std::int64_t kLeastScreenSidePixels = 320;
constexpr std::int64_t kWidestRatioNumerator = 4;
constexpr std::int64_t kWidestRatioDenominator = 3;
constexpr std::int64_t kTallestRatioNumerator = 11;
constexpr std::int64_t kTallestRatioDenominator = 5;

// Compares ratios by cross-multiplying, with no division. For 1080×1920: 1920×3=5760 ≥
// 1080×4=4320, and 1920×5=9600 ≤ 1080×11=11880, so it fits. A 1000×1000 square fails the first
// test, since 3000 < 4000.
bool fitsAScreen(PixelSize size)
{
    const std::int64_t shorter = std::min(size.width, size.height);
    const std::int64_t longer = std::max(size.width, size.height);
    return shorter >= kLeastScreenSidePixels && longer * kWidestRatioDenominator >= shorter * kWidestRatioNumerator
        && longer * kTallestRatioDenominator <= shorter * kTallestRatioNumerator;
}

void recordStepDone(SQLite::Database& connection, std::int64_t userId, std::int64_t stepId, std::int64_t now)
{
    PreparedStatement insert(connection, "INSERT INTO task_progress (user_id, step_id, completed_at) VALUES (?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, stepId);
    insert->bind(3, now);
    insert->exec();
}

}

bool TaskProgress::join(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId, std::int64_t now)
{
    // The change count is 1 only for a new row. A repeat join is ignored, so it returns false and
    // leaves the first joined_at in place.
    PreparedStatement insert(connection, "INSERT OR IGNORE INTO task_joins (user_id, task_id, joined_at) VALUES (?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, taskId);
    insert->bind(3, now);
    return insert->exec() > 0;
}

void TaskProgress::recordDownload(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId,
    const std::string& status, std::int64_t now)
{
    PreparedStatement insert(connection, "INSERT INTO task_downloads (user_id, task_id, status, created_at) VALUES (?, ?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, taskId);
    insert->bind(3, status);
    insert->bind(4, now);
    insert->exec();
}

std::int64_t TaskProgress::completeStep(SQLite::Database& connection, std::int64_t userId, std::int64_t stepId,
    std::int64_t beans, const std::string& reason, const std::string& reference, std::int64_t now)
{
    PreparedStatement progress(connection, "INSERT OR IGNORE INTO task_progress (user_id, step_id, completed_at) VALUES (?, ?, ?)");
    progress->bind(1, userId);
    progress->bind(2, stepId);
    progress->bind(3, now);
    // The step row is kept even when beans is 0, so a step that pays nothing still counts as done.
    // Only the insert that adds the row pays.
    if (progress->exec() == 0 || beans == 0)
        return 0;
    BeanLedger::move(connection, userId, beans, reason, reference, now);
    return beans;
}

std::variant<std::int64_t, Refusal> TaskProgress::signIn(SQLite::Database& connection, std::int64_t userId,
    const UserTask& task, CalendarDay today, std::int64_t now)
{
    // With no sign-in open, a day already signed in is refused as such. Any other closed sign-in
    // is refused as TaskStepNotOpen.
    auto open = task.openSignIn();
    if (!open)
        return task.signedInToday() ? Refusal::AlreadySignedIn : Refusal::TaskStepNotOpen;

    PreparedStatement insert(connection,
        "INSERT OR IGNORE INTO task_sign_ins (user_id, task_id, day, beans, step_id, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, task.id());
    insert->bind(3, today.number());
    insert->bind(4, open->beans);
    if (open->stepId)
        insert->bind(5, *open->stepId);
    else
        insert->bind(5);
    insert->bind(6, now);
    // A zero change count means today's row for this user and task already exists, even one
    // written by a request running at the same time. Returning here, before the step and ledger
    // writes, keeps the day paid once.
    if (insert->exec() == 0)
        return Refusal::AlreadySignedIn;

    if (open->stepId)
        recordStepDone(connection, userId, *open->stepId, now);
    // The ledger reference names the task id and the day's text, so each bean line points at one
    // sign-in.
    auto reference = "sign:" + std::to_string(task.id()) + ":" + today.text();
    BeanLedger::move(connection, userId, open->beans, "sign_in", reference, now);
    return open->beans;
}

std::optional<Refusal> TaskProgress::screenshotRefusal(const UserTask& task, const TaskStep& step, std::size_t pictures)
{
    // The count is checked first, so a wrong number of pictures gives BadUpload even on a step
    // that is not open.
    if (!pictureCountFits(step, pictures))
        return Refusal::BadUpload;
    if (step.state != StepState::ToDo || !task.earlierStepsAllow(step))
        return Refusal::TaskStepNotOpen;
    return std::nullopt;
}

std::optional<Refusal> TaskProgress::screenshotHeaderRefusal(const PictureHeader& picture)
{
    if (!fitsAScreen(picture.size))
        return Refusal::BadUpload;
    return std::nullopt;
}

std::variant<std::int64_t, Refusal> TaskProgress::submitScreenshot(SQLite::Database& connection, std::int64_t userId,
    const UserTask& task, const TaskStep& step, const std::vector<UploadedImage>& images, std::int64_t now)
{
    // Every check runs before the first write, so a refusal leaves no join, screenshot or image
    // row behind.
    if (const auto refusal = screenshotRefusal(task, step, images.size()))
        return *refusal;
    for (const auto& image : images) {
        if (const auto refusal = screenshotHeaderRefusal({ image.format, image.size }))
            return *refusal;
    }

    join(connection, userId, task.id(), now);
    PreparedStatement insert(connection, "INSERT INTO screenshots (user_id, step_id, created_at) VALUES (?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, step.id);
    insert->bind(3, now);
    insert->exec();
    // Read at once, before the image inserts below change the connection's last row id.
    auto screenshotId = connection.getLastInsertRowid();

    int position = 0;
    for (const auto& image : images) {
        auto imageId = ImageStore::save(connection, userId, image, now);
        PreparedStatement link(connection, "INSERT INTO screenshot_images (screenshot_id, position, image_id) VALUES (?, ?, ?)");
        link->bind(1, screenshotId);
        link->bind(2, position++);
        link->bind(3, imageId);
        link->exec();
    }
    return screenshotId;
}

}
