#pragma once

// The operator's commands (`marvik-service admin --db FILE <command> ...`),
// working on the same database as a running service: lock and unlock a
// user, move beans, review screenshots, deliver orders, write to a user and
// change a setting. Every change is one transaction, beans move only through
// the bean ledger, and a refused command changes nothing.
//
//   lock-user ID              unlock-user ID
//   credit-beans ID N         (N may be negative; a balance never goes below 0)
//   approve-screenshot ID     reject-screenshot ID
//   complete-step USER TASK STEP   (an install confirmed, as a network's report would)
//   deliver-order ID [NOTE | CODE | CARD PASSWORD]   (a gift code order takes
//                             its code, a card order its number and password,
//                             any other order an optional delivery note)
//   send-message ID TEXT
//   set-setting KEY VALUE     show-user ID

#include "ServiceConfig.h"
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
    // Returns the new balance.
    std::int64_t creditBeans(std::int64_t userId, std::int64_t beans);
    // Approving credits the step's beans unless the user already has them for that step.
    std::int64_t approveScreenshot(std::int64_t screenshotId);
    void rejectScreenshot(std::int64_t screenshotId);
    // Marks step `stepNumber` of the task done for the user, who joins the
    // task if needed, and credits the step's beans; returns the beans
    // credited (0 when the step was done before).
    std::int64_t completeStep(std::int64_t userId, std::int64_t taskId, std::int64_t stepNumber);
    // Hands out what the order's type promises (see OrderDesk::deliver) and
    // tells the user.
    void deliverOrder(std::int64_t orderId, const std::vector<std::string>& details);
    void sendMessage(std::int64_t userId, const std::string& text);
    void setSetting(const std::string& key, const std::string& value);
    nlohmann::json showUser(std::int64_t userId);

private:
    std::shared_ptr<Database> m_database;
    Clock m_clock;
};

}
