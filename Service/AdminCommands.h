#pragma once

// The operator's commands (`marvik-service admin --db FILE <command> ...`),
// working on the same database as a running service: lock and unlock a
// user, move beans, review screenshots, deliver orders, write to a user and
// change a setting. Every change is one transaction, beans move only through
// the bean ledger, and a refused command changes nothing.
//
//   lock-user ID              unlock-user ID
//   end-sessions ID           (the user's sessions end now, as when their
//                             lifetime runs out: the device logs in again)
//   credit-beans ID N         (N may be negative; a balance never goes below 0)
//   approve-screenshot ID     reject-screenshot ID
//   complete-step USER TASK STEP   (an install confirmed, as a network's report would)
//   next-day USER             (the user's tasks a day older, for trying sign-ins)
//   deliver-order ID [NOTE | CODE | CARD PASSWORD]   (a gift code order takes
//                             its code, a card order its number and password,
//                             any other order an optional delivery note)
//   send-message ID TEXT
//   set-setting KEY VALUE     show-user ID
//   set-chances ID scratch|shake N   (a user's scratch chances or task draws)
//   close-guess-period        (closes the open guess period now, draws and pays it)
//   set-price qq BEANS        (the price of one Q coin)
//   set-price phone|alipay|tenpay POSITION AMOUNT BEANS   (the form's amount
//                             at position 0-3, in yuan, and its price)
//   approve-post ID together|alone   (a show-off post goes on the square and
//                             pays the reward of its kind of photo: the user
//                             together with the prize, or the prize alone)
//   reject-post ID            (the post stays hidden; its show chance returns)
//   pending-posts             (the show-off posts waiting for review, the
//                             oldest first, one line each: id, author id,
//                             time in UTC, the start of the text, pictures)

#include "domain/ShowOffReview.h"
#include "modules/ServiceConfig.h"
#include "store/Database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace service {

// A command that was refused; its message says why and is meant for the operator.
class AdminError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AdminOutcome {
    int exitCode = 0;
    std::string output;
};

class AdminCommands {
public:
    AdminCommands(std::shared_ptr<Database> database, Clock clock = ServiceConfig::systemClock);

    // Runs a command given as words ("credit-beans", "3", "500"). Never throws:
    // a refusal is exit code 1 with its reason, bad usage exit code 2.
    AdminOutcome run(const std::vector<std::string>& words);
    static std::string usage();

    void lockUser(std::int64_t userId);
    void unlockUser(std::int64_t userId);
    // Returns how many live sessions the user had.
    int endSessions(std::int64_t userId);
    // Returns the new balance.
    std::int64_t creditBeans(std::int64_t userId, std::int64_t beans);
    // Approving credits the step's beans unless the user already has them for that step.
    std::int64_t approveScreenshot(std::int64_t screenshotId);
    void rejectScreenshot(std::int64_t screenshotId);
    // Marks step `stepNumber` of the task done for the user, who joins the
    // task if needed, and credits the step's beans; returns the beans
    // credited (0 when the step was done before).
    std::int64_t completeStep(std::int64_t userId, std::int64_t taskId, std::int64_t stepNumber);
    // Moves the user's task joins and sign-ins one day into the past, as if
    // a day had gone by: the next day's sign-in of a task is open at once,
    // so a demo need not wait a day to show one.
    void passDay(std::int64_t userId);
    // Hands out what the order's type promises (see OrderDesk::deliver) and
    // tells the user.
    void deliverOrder(std::int64_t orderId, const std::vector<std::string>& details);
    void sendMessage(std::int64_t userId, const std::string& text);
    void setSetting(const std::string& key, const std::string& value);
    nlohmann::json showUser(std::int64_t userId);

    enum class Game { Scratch, Shake };
    // Gives the user `chances` scratch chances or shake task draws from now on.
    void setChances(std::int64_t userId, Game game, std::int64_t chances);
    // Returns what was drawn, or a line saying no period was due.
    std::string closeGuessPeriod();
    // set-price's words after the command; returns what was changed.
    std::string setPrice(const std::vector<std::string>& words);

    // Approves a show-off post waiting for review, pays its author once and
    // tells them; returns the beans paid.
    std::int64_t approvePost(std::int64_t postId, ShowOffPhoto photo);
    // Rejects a show-off post waiting for review and tells its author.
    void rejectPost(std::int64_t postId);

    // The show-off posts waiting for review, the oldest first.
    std::vector<PendingPost> pendingPosts();

private:
    std::shared_ptr<Database> m_database;
    Clock m_clock;
};

}
