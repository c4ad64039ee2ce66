#pragma once

// What a user does with an app task, written inside the caller's write
// transaction (see Database::write): joining it, reporting a download,
// signing in for the day and sending a screenshot step's pictures. Beans of
// a sign-in move through the bean ledger in the same transaction, and a day
// holds at most one sign-in per user and task (the table's key makes a
// second one fail, whatever runs at the same time). A refusal writes
// nothing and gives its code.

#include "base/Refusal.h"
#include "domain/UserTask.h"
#include "store/PictureIntake.h"
#include "store/UploadedImage.h"

#include <SQLiteCpp/Database.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace service {

class TaskProgress {
public:
    // Returns whether the user joined now (false when joined before).
    static bool join(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId, std::int64_t now);
    static void recordDownload(SQLite::Database& connection, std::int64_t userId, std::int64_t taskId,
        const std::string& status, std::int64_t now);

    // Records a step as done, once: the first time it pays the step's beans
    // under `reason` and `reference` and returns them; later it returns 0.
    static std::int64_t completeStep(SQLite::Database& connection, std::int64_t userId, std::int64_t stepId,
        std::int64_t beans, const std::string& reason, const std::string& reference, std::int64_t now);

    // Credits the open sign-in of `task` for `today`; returns the beans.
    static std::variant<std::int64_t, Refusal> signIn(SQLite::Database& connection, std::int64_t userId,
        const UserTask& task, CalendarDay today, std::int64_t now);

    // Keeps the pictures for review and puts the step under review, joining
    // the task if needed; returns the screenshot's id. The step takes at
    // least one picture, at least two when it asks for more than one, and
    // never more than it asks for; every picture has the size of a phone's or
    // a tablet's screen.
    // What submitScreenshot refuses of `pictures` pictures for the step
    // whatever they are, if anything: asked before they are decoded.
    static std::optional<Refusal> screenshotRefusal(const UserTask& task, const TaskStep& step, std::size_t pictures);
    // What it refuses of a picture by the size its header tells: asked of
    // each picture before any is decoded.
    static std::optional<Refusal> screenshotHeaderRefusal(const PictureHeader& picture);
    static std::variant<std::int64_t, Refusal> submitScreenshot(SQLite::Database& connection, std::int64_t userId,
        const UserTask& task, const TaskStep& step, const std::vector<UploadedImage>& images, std::int64_t now);
};

}
