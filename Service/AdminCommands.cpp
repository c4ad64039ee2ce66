/*
 * Runs operator commands given as a list of words against the service database. run() picks the
 * command by its first word, checks the argument count and parses the numbers. It then calls a
 * private method that does its work inside one m_database->write() or read() callback and turns
 * the result into an AdminOutcome of status and text. The status is 0 for success, 2 with the
 * usage text for a malformed command, and 1 with the message for any other std::exception. Every
 * time stamp comes from m_clock.
 */
#include "AdminCommands.h"

#include "domain/BeanLedger.h"
#include "domain/ExchangePrices.h"
#include "domain/GuessGame.h"
#include "domain/OrderDesk.h"
#include "domain/ScratchCard.h"
#include "domain/SessionStore.h"
#include "domain/ShakeDraw.h"
#include "domain/ShowOffReview.h"
#include "domain/TaskProgress.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <utility>
#include <variant>

namespace service {

namespace {

// A separate type lets run() tell a malformed command (status 2, usage appended) from a command
// that failed while working (status 1).
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The whole word must be a signed 64-bit decimal. "12" and "-3" pass. "12x", " 12", "+12", an
// empty word and a value beyond the int64 range all throw UsageError naming `what`.
std::int64_t parseNumber(const std::string& word, const char* what)
{
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        throw UsageError(std::string(what) + " must be a whole number, not \"" + word + "\"");
    return value;
}

void requireUser(SQLite::Database& connection, std::int64_t userId)
{
    SQLite::Statement query(connection, "SELECT 1 FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.executeStep())
        throw AdminError("no user " + std::to_string(userId));
}

// The user is checked first, so an unknown id is an error rather than an update of no rows.
// Locking also calls SessionStore::closeAll for that user; unlocking leaves the sessions alone.
void setLocked(SQLite::Database& connection, std::int64_t userId, bool locked)
{
    requireUser(connection, userId);
    SQLite::Statement update(connection, "UPDATE users SET locked = ? WHERE id = ?");
    update.bind(1, locked ? 1 : 0);
    update.bind(2, userId);
    update.exec();
    if (locked)
        SessionStore::closeAll(connection, userId);
}

struct WordCount {
    std::size_t least = 0;
    std::size_t most = 0;
};

WordCount deliveryWordCount(OrderType type)
{
    // These are the counts of words after the order id: exactly 1 for a gift code, exactly 2 for a
    // card, and 0 or 1 otherwise. run() lets through 0 to 2 such words, so the exact count is
    // enforced here.
    if (type == OrderType::GiftCode)
        return { 1, 1 };
    if (type == OrderType::Card)
        return { 2, 2 };
    return { 0, 1 };
}

std::string deliveryWords(OrderType type)
{
    if (type == OrderType::GiftCode)
        return "is delivered with its CODE";
    if (type == OrderType::Card)
        return "is delivered with the card's NUMBER and PASSWORD";
    return "is delivered with at most a NOTE";
}

// What the words after an order's id hand out: a gift code's code, a card's
// number and password, or the delivery note of any other order.
Delivery deliveryOf(std::int64_t orderId, OrderType type, const std::vector<std::string>& words)
{
    // For example, card order 7 with "123 abc" gives cardNumber "123" and code "abc". With only
    // "123", it throws "order 7 is delivered with the card's NUMBER and PASSWORD".
    auto count = deliveryWordCount(type);
    if (words.size() < count.least || words.size() > count.most)
        throw AdminError("order " + std::to_string(orderId) + " " + deliveryWords(type));
    Delivery delivery;
    if (type == OrderType::GiftCode) {
        delivery.code = words[0];
    } else if (type == OrderType::Card) {
        delivery.cardNumber = words[0];
        delivery.code = words[1];
    } else if (!words.empty()) {
        delivery.note = words[0];
    }
    return delivery;
}

std::string reviewRefusalText(std::int64_t postId, ReviewRefusal refusal)
{
    // Any refusal other than UnknownPost is reported as an earlier review.
    if (refusal == ReviewRefusal::UnknownPost)
        return "no show-off post " + std::to_string(postId);
    return "show-off post " + std::to_string(postId) + " was already reviewed";
}

// The sender is always 'operator'. Callers pass their own write connection, so the message is
// written with the same connection as the change it reports.
void insertOperatorMessage(SQLite::Database& connection, std::int64_t userId, const std::string& text, std::int64_t now)
{
    SQLite::Statement insert(connection, "INSERT INTO messages (user_id, sender, content, created_at) VALUES (?, 'operator', ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, text);
    insert.bind(3, now);
    insert.exec();
}

// --- The list of show-off posts waiting for review ------------------------

// The characters of a post's text the list shows before cutting it short.
constexpr std::size_t kPendingTextCharacters = 24;
constexpr const char* kCutShort = "…";

bool startsCharacter(char byte)
{
    // Only UTF-8 continuation bytes (0x80 to 0xBF) fail this test. For example, 'A' (0x41) and the
    // lead byte of a multi-byte character both start a character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

bool isControl(char byte)
{
    // Only C0 controls and DEL count here. Bytes of 0x80 and above never do, so multi-byte
    // characters pass through unchanged.
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

// The first characters of `text` on one line: line breaks, tabs and other
// control characters become spaces, and a UTF-8 character is never split.
std::string textStart(const std::string& text)
{
    std::string shown;
    std::size_t characters = 0;
    for (const char byte : text) {
        // The counter is checked at the first byte of each character. When the 25th character
        // begins, the counter is 24 and the cut mark is appended. Thirty ASCII letters give the
        // first 24 plus "…", while a text of exactly 24 characters comes back whole with no mark.
        if (startsCharacter(byte) && characters++ == kPendingTextCharacters)
            return shown + kCutShort;
        // Tabs become spaces here, so a post's text can never split pendingPostLine's
        // tab-separated columns.
        shown += isControl(byte) ? ' ' : byte;
    }
    return shown;
}

std::string utcTime(std::int64_t secondsSince1970)
{
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm parts {};
    // The buffer has room only for a four-digit year. A time that gmtime_r cannot convert, or
    // whose formatted form does not fit, makes strftime return 0, and the raw second count is
    // shown instead. For example, 0 gives "1970-01-01T00:00:00Z".
    char formatted[sizeof "1970-01-01T00:00:00Z"] {};
    if (!gmtime_r(&seconds, &parts) || std::strftime(formatted, sizeof formatted, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
        return std::to_string(secondsSince1970);
    return formatted;
}

// "id <tab> author <tab> time <tab> text <tab> pictures", so that a script can cut the columns.
std::string pendingPostLine(const PendingPost& post)
{
    return std::to_string(post.postId) + "\t" + std::to_string(post.authorId) + "\t" + utcTime(post.postedAt) + "\t"
        + textStart(post.text) + "\t" + std::to_string(post.pictures) + "\n";
}

}

AdminCommands::AdminCommands(std::shared_ptr<Database> database, Clock clock)
    : m_database(std::move(database))
    , m_clock(std::move(clock))
{
}

std::string AdminCommands::usage()
{
    return "admin commands:\n"
           "  lock-user ID | unlock-user ID\n"
           "  end-sessions ID\n"
           "  credit-beans ID N\n"
           "  approve-screenshot ID | reject-screenshot ID\n"
           "  complete-step USER TASK STEP\n"
           "  next-day USER\n"
           "  deliver-order ID [NOTE | CODE | CARD PASSWORD]\n"
           "  send-message ID TEXT\n"
           "  set-setting KEY VALUE\n"
           "  show-user ID\n"
           "  set-chances ID scratch|shake N\n"
           "  close-guess-period\n"
           "  set-price qq BEANS | set-price phone|alipay|tenpay POSITION AMOUNT BEANS\n"
           "  approve-post ID together|alone | reject-post ID\n"
           "  pending-posts\n";
}

AdminOutcome AdminCommands::run(const std::vector<std::string>& words)
{
    try {
        // An empty list is a usage error, which also guarantees words[0] exists below.
        if (words.empty())
            throw UsageError("no command given");
        const auto& command = words[0];
        // Counts only the arguments after the command word. Since the list is not empty here,
        // size() - 1 cannot wrap around.
        auto expect = [&](std::size_t least, std::size_t most) {
            if (words.size() - 1 < least || words.size() - 1 > most)
                throw UsageError(command + ": wrong number of arguments");
        };
        // Reads words[1], and is only called after expect() has required at least one argument.
        auto id = [&] { return parseNumber(words[1], "the id"); };

        if (command == "lock-user" || command == "unlock-user") {
            expect(1, 1);
            command == "lock-user" ? lockUser(id()) : unlockUser(id());
            // The reply echoes the id as typed. For example, "lock-user 007" answers "user 007
            // locked".
            return { 0, "user " + words[1] + (command == "lock-user" ? " locked\n" : " unlocked\n") };
        }
        if (command == "end-sessions") {
            expect(1, 1);
            const int ended = endSessions(id());
            return { 0, "user " + words[1] + ": " + std::to_string(ended) + " sessions ended\n" };
        }
        if (command == "credit-beans") {
            expect(2, 2);
            auto balance = creditBeans(id(), parseNumber(words[2], "the number of beans"));
            return { 0, "user " + words[1] + " balance " + std::to_string(balance) + "\n" };
        }
        if (command == "approve-screenshot") {
            expect(1, 1);
            auto credited = approveScreenshot(id());
            return { 0, "screenshot " + words[1] + " approved, " + std::to_string(credited) + " beans credited\n" };
        }
        if (command == "reject-screenshot") {
            expect(1, 1);
            rejectScreenshot(id());
            return { 0, "screenshot " + words[1] + " rejected\n" };
        }
        if (command == "complete-step") {
            expect(3, 3);
            auto credited = completeStep(id(), parseNumber(words[2], "the task"), parseNumber(words[3], "the step"));
            return { 0, "step " + words[3] + " of task " + words[2] + " done, " + std::to_string(credited) + " beans credited\n" };
        }
        if (command == "next-day") {
            expect(1, 1);
            passDay(id());
            return { 0, "user " + words[1] + "'s tasks are a day older: today's sign-ins are open again\n" };
        }
        if (command == "deliver-order") {
            // Takes the order id plus up to two detail words; deliveryOf() then checks the exact
            // count for the order's type.
            expect(1, 3);
            deliverOrder(id(), std::vector<std::string>(words.begin() + 2, words.end()));
            return { 0, "order " + words[1] + " delivered\n" };
        }
        if (command == "send-message") {
            expect(2, 2);
            sendMessage(id(), words[2]);
            return { 0, "message sent to user " + words[1] + "\n" };
        }
        if (command == "set-setting") {
            expect(2, 2);
            setSetting(words[1], words[2]);
            return { 0, "setting " + words[1] + " changed\n" };
        }
        if (command == "show-user") {
            expect(1, 1);
            // Indents by 2 and keeps non-ASCII text as is. Invalid UTF-8 in a stored string is
            // replaced rather than making dump() throw.
            return { 0, showUser(id()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n" };
        }
        if (command == "set-chances") {
            expect(3, 3);
            if (words[2] != "scratch" && words[2] != "shake")
                throw UsageError("set-chances: the game is scratch or shake, not \"" + words[2] + "\"");
            auto chances = parseNumber(words[3], "the number of chances");
            setChances(id(), words[2] == "scratch" ? Game::Scratch : Game::Shake, chances);
            return { 0, "user " + words[1] + " has " + words[3] + " " + words[2] + " chances\n" };
        }
        if (command == "close-guess-period") {
            expect(0, 0);
            return { 0, closeGuessPeriod() };
        }
        if (command == "set-price") {
            // Allows 2 to 4 words here; setPrice() then requires exactly 2 for qq and exactly 4
            // for the other forms.
            expect(2, 4);
            return { 0, setPrice(std::vector<std::string>(words.begin() + 1, words.end())) };
        }
        if (command == "approve-post") {
            expect(2, 2);
            if (words[2] != "together" && words[2] != "alone")
                throw UsageError("approve-post: the photo is together or alone, not \"" + words[2] + "\"");
            auto paid = approvePost(id(), words[2] == "together" ? ShowOffPhoto::WithOwner : ShowOffPhoto::PrizeAlone);
            return { 0, "post " + words[1] + " approved, " + std::to_string(paid) + " beans paid\n" };
        }
        if (command == "reject-post") {
            expect(1, 1);
            rejectPost(id());
            return { 0, "post " + words[1] + " rejected\n" };
        }
        if (command == "pending-posts") {
            expect(0, 0);
            std::string lines;
            for (const auto& post : pendingPosts())
                lines += pendingPostLine(post);
            return { 0, lines };
        }
        throw UsageError("unknown command \"" + command + "\"");
    } catch (const UsageError& error) {
        return { 2, std::string(error.what()) + "\n" + usage() };
    } catch (const std::exception& error) {
        return { 1, std::string(error.what()) + "\n" };
    }
}

std::string AdminCommands::setPrice(const std::vector<std::string>& words)
{
    static const std::vector<std::pair<std::string, ExchangeForm>> kForms {
        { "qq", ExchangeForm::QQCoins },
        { "phone", ExchangeForm::PhoneCredit },
        { "alipay", ExchangeForm::Alipay },
        { "tenpay", ExchangeForm::Tenpay },
    };
    // The form name must match exactly, case included. For example, "set-price phone 2 50 5200"
    // stores position 2, amount 50 and 5200 beans. "set-price qq 12" stores position 0, amount 1
    // and 12 beans, replying "a Q coin costs 12 beans".
    auto named = std::find_if(kForms.begin(), kForms.end(), [&](const auto& form) { return form.first == words[0]; });
    if (named == kForms.end())
        throw UsageError("set-price: the form is qq, phone, alipay or tenpay, not \"" + words[0] + "\"");
    const auto form = named->second;
    const std::size_t wordsNeeded = form == ExchangeForm::QQCoins ? 2 : 4;
    if (words.size() != wordsNeeded)
        throw UsageError("set-price: wrong number of arguments");
    if (form == ExchangeForm::QQCoins) {
        auto beans = parseNumber(words[1], "the beans per Q coin");
        m_database->write([&](SQLite::Database& connection) { ExchangePrices::setPrice(connection, form, 0, 1, beans); });
        return "a Q coin costs " + words[1] + " beans\n";
    }
    auto position = parseNumber(words[1], "the position");
    auto amount = parseNumber(words[2], "the amount");
    auto beans = parseNumber(words[3], "the beans");
    m_database->write([&](SQLite::Database& connection) { ExchangePrices::setPrice(connection, form, position, amount, beans); });
    return words[0] + " " + words[2] + " yuan costs " + words[3] + " beans\n";
}

void AdminCommands::lockUser(std::int64_t userId)
{
    m_database->write([&](SQLite::Database& connection) { setLocked(connection, userId, true); });
}

void AdminCommands::unlockUser(std::int64_t userId)
{
    m_database->write([&](SQLite::Database& connection) { setLocked(connection, userId, false); });
}

int AdminCommands::endSessions(std::int64_t userId)
{
    // Returns the count that SessionStore::expireAll gives for the user at the current time; that
    // count is printed as the number of sessions ended.
    return m_database->write([&](SQLite::Database& connection) {
        requireUser(connection, userId);
        return SessionStore::expireAll(connection, userId, m_clock());
    });
}

std::int64_t AdminCommands::creditBeans(std::int64_t userId, std::int64_t beans)
{
    return m_database->write([&](SQLite::Database& connection) {
        requireUser(connection, userId);
        auto result = BeanLedger::move(connection, userId, beans, "operator", "", m_clock());
        // The balance reported is the one the ledger returned with its refusal.
        if (result.outcome == BeanMoveOutcome::InsufficientBalance)
            throw AdminError("user " + std::to_string(userId) + " has only " + std::to_string(result.balance) + " beans");
        if (result.outcome == BeanMoveOutcome::UnknownUser)
            throw AdminError("user " + std::to_string(userId) + " has no balance");
        return result.balance;
    });
}

std::int64_t AdminCommands::approveScreenshot(std::int64_t screenshotId)
{
    return m_database->write([&](SQLite::Database& connection) -> std::int64_t {
        // The join with task_steps means a screenshot whose step row is missing reads as no
        // screenshot at all.
        SQLite::Statement query(connection,
            "SELECT screenshots.user_id, screenshots.step_id, screenshots.status, task_steps.beans FROM screenshots "
            "JOIN task_steps ON task_steps.id = screenshots.step_id WHERE screenshots.id = ?");
        query.bind(1, screenshotId);
        if (!query.executeStep())
            throw AdminError("no screenshot " + std::to_string(screenshotId));
        auto userId = query.getColumn(0).getInt64();
        auto stepId = query.getColumn(1).getInt64();
        // Any status other than 'pending' counts as already reviewed, so a screenshot is never
        // credited twice through this path.
        if (query.getColumn(2).getString() != "pending")
            throw AdminError("screenshot " + std::to_string(screenshotId) + " was already reviewed");
        auto beans = query.getColumn(3).getInt64();
        auto now = m_clock();

        SQLite::Statement review(connection, "UPDATE screenshots SET status = 'approved', reviewed_at = ? WHERE id = ?");
        review.bind(1, now);
        review.bind(2, screenshotId);
        review.exec();
        // The screenshot is marked approved before the step is completed. The reference
        // "screenshot:ID" ties the credit to this screenshot.
        return TaskProgress::completeStep(connection, userId, stepId, beans, "screenshot",
            "screenshot:" + std::to_string(screenshotId), now);
    });
}

void AdminCommands::rejectScreenshot(std::int64_t screenshotId)
{
    m_database->write([&](SQLite::Database& connection) {
        SQLite::Statement review(connection,
            "UPDATE screenshots SET status = 'rejected', reviewed_at = ? WHERE id = ? AND status = 'pending'");
        review.bind(1, m_clock());
        review.bind(2, screenshotId);
        // exec() returns the number of changed rows. With the status test in the WHERE clause, 0
        // covers both an unknown id and a screenshot already reviewed.
        if (review.exec() == 0)
            throw AdminError("no pending screenshot " + std::to_string(screenshotId));
    });
}

std::int64_t AdminCommands::completeStep(std::int64_t userId, std::int64_t taskId, std::int64_t stepNumber)
{
    return m_database->write([&](SQLite::Database& connection) -> std::int64_t {
        requireUser(connection, userId);
        // STEP is the step's position within its task (step_order), not a step id.
        SQLite::Statement step(connection, "SELECT id, beans FROM task_steps WHERE task_id = ? AND step_order = ?");
        step.bind(1, taskId);
        step.bind(2, stepNumber);
        if (!step.executeStep())
            throw AdminError("task " + std::to_string(taskId) + " has no step " + std::to_string(stepNumber));
        auto stepId = step.getColumn(0).getInt64();
        auto beans = step.getColumn(1).getInt64();
        auto now = m_clock();

        // The user is joined to the task before the step is completed. The credit's reference is
        // "step:" plus the step's row id.
        TaskProgress::join(connection, userId, taskId, now);
        return TaskProgress::completeStep(connection, userId, stepId, beans, "task_step",
            "step:" + std::to_string(stepId), now);
    });
}

void AdminCommands::passDay(std::int64_t userId)
{
    constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
    m_database->write([&](SQLite::Database& connection) {
        requireUser(connection, userId);
        SQLite::Statement joins(connection, "UPDATE task_joins SET joined_at = joined_at - ? WHERE user_id = ?");
        joins.bind(1, kSecondsPerDay);
        joins.bind(2, userId);
        joins.exec();
        // The days are keys: moved through their negatives, no two rows of a
        // task ever meet on one day half-way.
        for (const char* move : { "UPDATE task_sign_ins SET day = -day WHERE user_id = ?",
                 "UPDATE task_sign_ins SET day = -day - 1 WHERE user_id = ?" }) {
            SQLite::Statement signIns(connection, move);
            signIns.bind(1, userId);
            signIns.exec();
        }
    });
}

void AdminCommands::deliverOrder(std::int64_t orderId, const std::vector<std::string>& details)
{
    m_database->write([&](SQLite::Database& connection) {
        // The order's type is needed first because it decides which detail words deliveryOf()
        // wants. An unknown order or a wrong word count throws before OrderDesk::deliver runs.
        auto type = OrderDesk::typeOf(connection, orderId);
        if (!type)
            throw AdminError("no order " + std::to_string(orderId));
        auto outcome = OrderDesk::deliver(connection, orderId, deliveryOf(orderId, *type, details), m_clock());
        if (auto* refusal = std::get_if<DeliveryRefusal>(&outcome)) {
            if (*refusal == DeliveryRefusal::NotPending)
                throw AdminError("order " + std::to_string(orderId) + " is not pending");
            // Refusals other than NotPending are reported with the detail words the order's type
            // expects.
            throw AdminError("order " + std::to_string(orderId) + " " + deliveryWords(*type));
        }
        const auto& delivered = std::get<DeliveredOrder>(outcome);
        // After a successful delivery, a fixed operator message naming the product goes to the
        // order's user.
        insertOperatorMessage(connection, delivered.userId,
            "您兑换的“" + delivered.productName + "”已发放，请在兑换记录中查看。", m_clock());
    });
}

void AdminCommands::sendMessage(std::int64_t userId, const std::string& text)
{
    // An empty text is refused before the database is touched.
    if (text.empty())
        throw AdminError("a message needs a text");
    m_database->write([&](SQLite::Database& connection) {
        requireUser(connection, userId);
        insertOperatorMessage(connection, userId, text, m_clock());
    });
}

void AdminCommands::setSetting(const std::string& key, const std::string& value)
{
    m_database->write([&](SQLite::Database& connection) {
        try {
            // An std::invalid_argument from Settings::set is rethrown as AdminError with the same
            // text.
            Settings::set(connection, key, value);
        } catch (const std::invalid_argument& error) {
            throw AdminError(error.what());
        }
    });
}

nlohmann::json AdminCommands::showUser(std::int64_t userId)
{
    return m_database->read([&](SQLite::Database& connection) {
        // The inner join with balances means a user without a balances row is reported as "no
        // user". The three counts come from subqueries on the user's id.
        SQLite::Statement query(connection,
            "SELECT users.nickname, users.invite_code, users.locked, balances.beans, "
            "(SELECT COUNT(*) FROM sessions WHERE sessions.user_id = users.id), "
            "(SELECT COUNT(*) FROM messages WHERE messages.user_id = users.id), "
            "(SELECT COUNT(*) FROM bean_log WHERE bean_log.user_id = users.id) "
            "FROM users JOIN balances ON balances.user_id = users.id WHERE users.id = ?");
        query.bind(1, userId);
        if (!query.executeStep())
            throw AdminError("no user " + std::to_string(userId));
        return nlohmann::json {
            { "id", userId },
            { "nickname", query.getColumn(0).getString() },
            { "inviteCode", query.getColumn(1).getString() },
            { "locked", query.getColumn(2).getInt() != 0 },
            { "beans", query.getColumn(3).getInt64() },
            { "sessions", query.getColumn(4).getInt64() },
            { "messages", query.getColumn(5).getInt64() },
            { "beanLogEntries", query.getColumn(6).getInt64() },
        };
    });
}

void AdminCommands::setChances(std::int64_t userId, Game game, std::int64_t chances)
{
    // A negative count is refused before the database is touched; 0 is allowed.
    if (chances < 0)
        throw AdminError("a number of chances is 0 or more");
    m_database->write([&](SQLite::Database& connection) {
        requireUser(connection, userId);
        // Scratch chances are set directly. Shake chances are set as task draws for the calendar
        // day that m_clock gives.
        if (game == Game::Scratch)
            ScratchCard::setChances(connection, userId, chances);
        else
            ShakeDraw::setTaskDraws(connection, userId, chances, CalendarDay::of(m_clock(), std::nullopt));
    });
}

std::string AdminCommands::closeGuessPeriod()
{
    auto drawn = m_database->write([&](SQLite::Database& connection) { return GuessGame::closeNow(connection, m_clock()); });
    // closeNow returns nothing when no period was open, and this is still a success with status 0.
    if (!drawn)
        return "no guess period was open\n";
    return "guess period " + std::to_string(drawn->periodId) + " drew " + std::to_string(drawn->result) + ", "
        + std::to_string(drawn->winners) + " winners paid " + std::to_string(drawn->share) + " beans each\n";
}

std::int64_t AdminCommands::approvePost(std::int64_t postId, ShowOffPhoto photo)
{
    return m_database->write([&](SQLite::Database& connection) {
        // One time stamp serves both the review and the message telling the author of the beans
        // paid.
        const auto now = m_clock();
        const auto outcome = ShowOffReview::approve(connection, postId, photo, now);
        if (const auto* refusal = std::get_if<ReviewRefusal>(&outcome))
            throw AdminError(reviewRefusalText(postId, *refusal));
        const auto& approved = std::get<ApprovedPost>(outcome);
        insertOperatorMessage(connection, approved.authorId,
            "您的晒单已通过审核，奖励" + std::to_string(approved.beans) + "金豆。", now);
        return approved.beans;
    });
}

void AdminCommands::rejectPost(std::int64_t postId)
{
    m_database->write([&](SQLite::Database& connection) {
        const auto now = m_clock();
        const auto outcome = ShowOffReview::reject(connection, postId, now);
        if (const auto* refusal = std::get_if<ReviewRefusal>(&outcome))
            throw AdminError(reviewRefusalText(postId, *refusal));
        // On success, the outcome holds the post author's id, which receives the message.
        insertOperatorMessage(connection, std::get<std::int64_t>(outcome),
            "您的晒单未通过审核，晒单机会已退还，请上传奖品的实物照片后重新晒单。", now);
    });
}

std::vector<PendingPost> AdminCommands::pendingPosts()
{
    return m_database->read([](SQLite::Database& connection) { return ShowOffReview::pending(connection); });
}

}
