/*
 * Fills a database once, either from a JSON demo file or with nothing, and marks the result in the
 * "seeded_with" setting so that later starts skip seeding. seedOnce reads the file first, then
 * inside one database.write checks the marker, runs seedFromFile and writes the marker.
 * seedFromFile walks the file's sections in a fixed order. Rows other rows refer to, such as
 * users, prizes and exchange prices, go in before the orders, posts and ledger moves that name
 * them. Missing keys read as defaults, a value of the wrong JSON kind stops seeding with an error,
 * and demo pictures are read from the service's picture directory.
 */
#include "Seeder.h"

#include "domain/BeanLedger.h"
#include "domain/CommunityPosts.h"
#include "domain/OrderDesk.h"
#include "domain/PostReplies.h"
#include "domain/Prize.h"
#include "domain/ScratchCard.h"
#include "domain/ShakeDraw.h"
#include "domain/ShareRewards.h"
#include "domain/ShowOffReview.h"
#include "modules/ServiceConfig.h"
#include "store/PictureSize.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace service {

namespace {

using nlohmann::json;

// A non-empty value here means the database was already seeded; seedOnce writes "demo" or "empty".
constexpr const char* kSeededSetting = "seeded_with";
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// A missing key gives an empty string. A present key holding a non-string makes value() throw a
// json exception, which seedOnce reports as a wrong-kind value.
std::string text(const json& item, const char* key)
{
    return item.value(key, std::string());
}

std::int64_t number(const json& item, const char* key, std::int64_t fallback = 0)
{
    return item.value(key, fallback);
}

// Booleans are stored as the integers 1 and 0; the fallback applies only when the key is missing.
int flag(const json& item, const char* key, bool fallback)
{
    return item.value(key, fallback) ? 1 : 0;
}

// A missing or JSON null "user" binds SQL NULL, as for messages or replies that belong to no user.
void bindOptionalUser(SQLite::Statement& statement, int index, const json& item)
{
    auto user = item.find("user");
    if (user == item.end() || user->is_null())
        statement.bind(index);
    else
        statement.bind(index, user->get<std::int64_t>());
}

// Each user gets a zero balance row first; a positive "beans" is then added through
// BeanLedger::move with reason "seed", so starting beans go through the ledger. Zero or negative
// beans add nothing. The invite code is "M" followed by 100000 plus the id, so id 7 gives
// "M100007".
void seedUsers(SQLite::Database& connection, const json& users, std::int64_t now)
{
    for (const auto& user : users) {
        SQLite::Statement insert(connection,
            "INSERT INTO users (id, device_key, nickname, invite_code, icon_url, locked, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        auto id = number(user, "id");
        insert.bind(1, id);
        insert.bind(2, text(user, "device_key"));
        insert.bind(3, text(user, "nickname"));
        insert.bind(4, std::string("M").append(std::to_string(100000 + id)));
        insert.bind(5, text(user, "icon_url"));
        insert.bind(6, flag(user, "locked", false));
        insert.bind(7, now);
        insert.exec();
        SQLite::Statement balance(connection, "INSERT INTO balances (user_id, beans) VALUES (?, 0)");
        balance.bind(1, id);
        balance.exec();
        if (auto beans = number(user, "beans"); beans > 0)
            BeanLedger::move(connection, id, beans, "seed", "", now);
    }
}

// Positions count from 0 in the array's order; a missing width or height becomes 640 or 1136.
void seedStepExamples(SQLite::Database& connection, std::int64_t stepId, const json& examples)
{
    int position = 0;
    for (const auto& example : examples) {
        SQLite::Statement insert(connection,
            "INSERT INTO task_step_examples (step_id, position, url, width, height) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, stepId);
        insert.bind(2, position++);
        insert.bind(3, text(example, "url"));
        insert.bind(4, number(example, "width", 640));
        insert.bind(5, number(example, "height", 1136));
        insert.exec();
    }
}

void seedSteps(SQLite::Database& connection, std::int64_t taskId, const json& steps)
{
    for (const auto& step : steps) {
        SQLite::Statement insert(connection,
            "INSERT INTO task_steps (task_id, step_order, kind, description, beans, day_offset, proof_text, proof_tip, "
            "picture_count, asks_review) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, taskId);
        insert.bind(2, number(step, "step_order"));
        insert.bind(3, text(step, "kind"));
        insert.bind(4, text(step, "description"));
        insert.bind(5, number(step, "beans"));
        insert.bind(6, number(step, "day_offset"));
        insert.bind(7, text(step, "proof_text"));
        insert.bind(8, text(step, "proof_tip"));
        // A step with no "picture_count" asks for one picture.
        insert.bind(9, number(step, "picture_count", 1));
        insert.bind(10, flag(step, "asks_review", false));
        insert.exec();
        // The step's id is not bound, so getLastInsertRowid is read right after this insert,
        // before the examples' own inserts change it.
        seedStepExamples(connection, connection.getLastInsertRowid(), step.value("examples", json::array()));
    }
}

void seedTasks(SQLite::Database& connection, const json& tasks)
{
    for (const auto& task : tasks) {
        SQLite::Statement insert(connection,
            "INSERT INTO tasks (id, kind, title, description, icon_url, page_url, url_scheme, download_url, store_id, "
            "click_url, info, introduce, verify_url, beans, sort_order, active, app_size, app_score, sign_in_beans) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The running column number must follow the column list exactly: id is 1, the twelve text
        // keys 2 to 13, beans 14, sort_order 15, active 16, then app_size, app_score and
        // sign_in_beans 17 to 19. Reordering a key list shifts every later column.
        int column = 1;
        insert.bind(column++, number(task, "id"));
        for (const char* key : { "kind", "title", "description", "icon_url", "page_url", "url_scheme", "download_url", "store_id",
                 "click_url", "info", "introduce", "verify_url" })
            insert.bind(column++, text(task, key));
        insert.bind(column++, number(task, "beans"));
        insert.bind(column++, number(task, "sort_order"));
        insert.bind(column++, flag(task, "active", true));
        for (const char* key : { "app_size", "app_score", "sign_in_beans" })
            insert.bind(column++, number(task, key));
        insert.exec();
        // The task's id comes from the file rather than from the database, so the steps use that
        // same number.
        seedSteps(connection, number(task, "id"), task.value("steps", json::array()));
    }
}

void seedOfferWalls(SQLite::Database& connection, const json& walls)
{
    for (const auto& wall : walls) {
        SQLite::Statement insert(connection,
            "INSERT INTO offer_walls (id, code, name, description, icon_url, sort_order, enabled, new_offers, bonus_beans) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, number(wall, "id"));
        insert.bind(2, text(wall, "code"));
        insert.bind(3, text(wall, "name"));
        insert.bind(4, text(wall, "description"));
        insert.bind(5, text(wall, "icon_url"));
        insert.bind(6, number(wall, "sort_order"));
        insert.bind(7, flag(wall, "enabled", true));
        insert.bind(8, number(wall, "new_offers"));
        insert.bind(9, number(wall, "bonus_beans"));
        insert.exec();
    }
}

void seedPrizes(SQLite::Database& connection, const json& prizes)
{
    for (const auto& prize : prizes) {
        SQLite::Statement insert(connection,
            "INSERT INTO prizes (id, kind, name, introduce, detail, image_url, price, stock, per_user_limit, sort_order, active) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, number(prize, "id"));
        insert.bind(2, number(prize, "kind"));
        insert.bind(3, text(prize, "name"));
        insert.bind(4, text(prize, "introduce"));
        insert.bind(5, text(prize, "detail"));
        insert.bind(6, text(prize, "image_url"));
        insert.bind(7, number(prize, "price"));
        insert.bind(8, number(prize, "stock"));
        insert.bind(9, number(prize, "per_user_limit", Prize::kNoLimit));
        insert.bind(10, number(prize, "sort_order"));
        insert.bind(11, flag(prize, "active", true));
        insert.exec();
    }
}

// Only updates rows that already exist for an order type and position; this never inserts. A price
// naming a pair with no row updates nothing and stops seeding.
void seedExchangePrices(SQLite::Database& connection, const json& prices)
{
    for (const auto& price : prices) {
        SQLite::Statement update(connection,
            "UPDATE exchange_prices SET amount = ?, beans = ? WHERE order_type = ? AND position = ?");
        update.bind(1, number(price, "amount"));
        update.bind(2, number(price, "beans"));
        update.bind(3, number(price, "order_type"));
        update.bind(4, number(price, "position"));
        if (update.exec() == 0)
            throw std::runtime_error("seed price names no priced order type and position");
    }
}

// An order_type that orderTypeNumbered does not recognise stops seeding; a missing amount means 1.
OrderRequest orderRequestOf(const json& order)
{
    auto type = orderTypeNumbered(number(order, "order_type"));
    if (!type)
        throw std::runtime_error("seed order has no order type");
    return OrderRequest {
        .type = *type,
        .prizeId = number(order, "prize"),
        .amount = number(order, "amount", 1),
        .account = text(order, "account"),
        .phone = text(order, "phone"),
        .recipientName = text(order, "name"),
        .area = text(order, "area"),
        .address = text(order, "address"),
    };
}

// Orders go through the order desk, so that the demo keeps to the rules a
// user's orders keep to: prices, stock, limits and balances.
void seedOrders(SQLite::Database& connection, const json& orders, std::int64_t now)
{
    for (const auto& order : orders) {
        // For example, days_ago 2 dates the order at now minus 172800 seconds.
        auto placedAt = now - number(order, "days_ago") * kSecondsPerDay;
        auto placed = OrderDesk::place(connection, number(order, "user"), orderRequestOf(order), placedAt);
        // A refused order stops all seeding, reporting the refusal's numeric code.
        if (auto* refusal = std::get_if<Refusal>(&placed))
            throw std::runtime_error("seed order refused with code " + std::to_string(static_cast<int>(*refusal)));
        auto delivered = order.find("delivered");
        if (delivered == order.end())
            continue;
        // The delivery uses the order's placing time and takes "note", "code" and "card" from the
        // "delivered" object, missing ones as empty strings. A result other than DeliveredOrder
        // stops seeding.
        Delivery delivery { text(*delivered, "note"), text(*delivered, "code"), text(*delivered, "card") };
        if (!std::holds_alternative<DeliveredOrder>(
                OrderDesk::deliver(connection, std::get<PlacedOrder>(placed).orderId, delivery, placedAt)))
            throw std::runtime_error("seed delivery does not fit its order");
    }
}

// Both belong to the show-off board's seeding below.
std::int64_t minutesBefore(const json& item, std::int64_t now);
void reviewDemoPost(SQLite::Database& connection, std::int64_t postId, const json& post, std::int64_t at);

// The first community posts keep their ids. A show-off post among them goes
// in waiting for review and is reviewed as the operator would, so that an
// approved one carries the reward its approval paid through the ledger.
void seedPosts(SQLite::Database& connection, const json& posts, std::int64_t now)
{
    // These posts keep the file's ids, unlike the show-off board's posts, which get their ids from
    // CommunityPosts::addShowOff.
    for (const auto& post : posts) {
        const auto postId = number(post, "id");
        const bool showOff = text(post, "kind") == "show";
        const auto postedAt = minutesBefore(post, now);
        SQLite::Statement insert(connection,
            "INSERT INTO posts (id, user_id, kind, activity_id, content, hidden, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, postId);
        insert.bind(2, number(post, "user"));
        insert.bind(3, text(post, "kind"));
        // A post without "activity" stores NULL there.
        if (post.contains("activity"))
            insert.bind(4, number(post, "activity"));
        else
            insert.bind(4);
        insert.bind(5, text(post, "content"));
        // A show-off post goes in hidden, as one waiting for review, before reviewDemoPost acts on
        // it.
        insert.bind(6, showOff ? 1 : 0);
        insert.bind(7, postedAt);
        insert.exec();
        if (showOff)
            reviewDemoPost(connection, postId, post, postedAt);
        for (const auto& reply : post.value("replies", json::array())) {
            SQLite::Statement addReply(connection,
                "INSERT INTO replies (post_id, user_id, content, created_at) VALUES (?, ?, ?, ?)");
            addReply.bind(1, postId);
            bindOptionalUser(addReply, 2, reply);
            addReply.bind(3, text(reply, "content"));
            addReply.bind(4, minutesBefore(reply, now));
            addReply.exec();
        }
    }
}

// Each message is dated "seconds_ago" before now; one with no "user" stores NULL for its user.
void seedMessages(SQLite::Database& connection, const json& messages, std::int64_t now)
{
    for (const auto& message : messages) {
        SQLite::Statement insert(connection,
            "INSERT INTO messages (user_id, sender, content, created_at) VALUES (?, ?, ?, ?)");
        bindOptionalUser(insert, 1, message);
        insert.bind(2, text(message, "sender"));
        insert.bind(3, text(message, "content"));
        insert.bind(4, now - message.value("seconds_ago", std::int64_t{0}));
        insert.exec();
    }
}

void seedCommonQuestions(SQLite::Database& connection, const json& questions)
{
    // The sort order follows the array's order, counting from 0.
    int order = 0;
    for (const auto& question : questions) {
        SQLite::Statement insert(connection,
            "INSERT INTO common_questions (title, content, sort_order) VALUES (?, ?, ?)");
        insert.bind(1, text(question, "title"));
        insert.bind(2, text(question, "content"));
        insert.bind(3, order++);
        insert.exec();
    }
}

// Parsing with exceptions off turns malformed JSON into a discarded value, which is not an object.
// Bad syntax and a non-object top level therefore give the same error.
json readSeedFile(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    if (!stream)
        throw std::runtime_error("cannot read seed file " + file.string());
    auto data = json::parse(stream, nullptr, false);
    if (!data.is_object())
        throw std::runtime_error("seed file " + file.string() + " is not a JSON object");
    return data;
}

// The mini-games' chances of demo users: scratch cards and shake task draws.
void seedGames(SQLite::Database& connection, const json& games, std::int64_t now)
{
    for (const auto& entry : games.value("scratch_chances", json::array()))
        ScratchCard::setChances(connection, number(entry, "user"), number(entry, "chances"));
    // The seeding day is taken once from now and used for every shake draw entry.
    auto today = CalendarDay::of(now, std::nullopt);
    for (const auto& entry : games.value("shake_draws", json::array()))
        ShakeDraw::setTaskDraws(connection, number(entry, "user"), number(entry, "draws"), today);
}

// The invitations: the introduction and rewards, the ways to invite and a
// demo user's invited friends (users of their own, so that no other demo
// account changes).
void seedInvitations(SQLite::Database& connection, const json& invitations, std::int64_t now)
{
    // Each invitation setting is written only when its key is present; a non-string value throws a
    // json exception, reported by seedOnce.
    if (auto info = invitations.find("info"); info != invitations.end())
        Settings::set(connection, "invite_info", info->get<std::string>());
    if (auto gold = invitations.find("task_gold"); gold != invitations.end())
        Settings::set(connection, "invite_task_gold", gold->get<std::string>());
    if (auto site = invitations.find("site_url"); site != invitations.end())
        Settings::set(connection, "invite_site_url", site->get<std::string>());
    int order = 0;
    for (const auto& method : invitations.value("methods", json::array())) {
        SQLite::Statement insert(connection, "INSERT INTO invite_methods (output, pic, sort_order) VALUES (?, ?, ?)");
        insert.bind(1, text(method, "output"));
        insert.bind(2, text(method, "pic"));
        insert.bind(3, order++);
        insert.exec();
    }
    // Invitees get the same invite code rule and a zero balance as seeded users, plus their
    // inviter's id, but never any beans or a locked flag.
    for (const auto& invitee : invitations.value("invitees", json::array())) {
        SQLite::Statement insert(connection,
            "INSERT INTO users (id, device_key, nickname, invite_code, icon_url, invited_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        auto id = number(invitee, "id");
        insert.bind(1, id);
        insert.bind(2, text(invitee, "device_key"));
        insert.bind(3, text(invitee, "nickname"));
        insert.bind(4, std::string("M").append(std::to_string(100000 + id)));
        insert.bind(5, text(invitee, "icon_url"));
        insert.bind(6, number(invitee, "invited_by"));
        insert.bind(7, now);
        insert.exec();
        SQLite::Statement balance(connection, "INSERT INTO balances (user_id, beans) VALUES (?, 0)");
        balance.bind(1, id);
        balance.exec();
    }
}

// --- The show-off board and the daily activities ------------------------
//
// Posts and comments go in as users send them (their photos are the demo
// pictures, stored as uploads) and are reviewed and replied to by the rules
// of the board, so rewards reach the authors through the bean ledger.

constexpr std::int64_t kSecondsPerMinute = 60;

// For example, minutes_ago 30 gives now minus 1800 seconds; a missing key gives now.
std::int64_t minutesBefore(const json& item, std::int64_t now)
{
    return now - number(item, "minutes_ago") * kSecondsPerMinute;
}

// Reads the whole file as bytes from the default picture directory; a missing or unreadable file
// stops seeding.
std::string demoPictureBytes(const std::string& path)
{
    const auto file = ServiceConfig::defaultPictureDirectory() / path;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw std::runtime_error("seed picture " + file.string() + " is missing");
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Each photo's index is its position in "pictures", and its format is sniffed from the file's
// bytes.
std::vector<UploadedImage> demoPhotos(const json& item)
{
    std::vector<UploadedImage> photos;
    for (const auto& path : item.value("pictures", json::array())) {
        auto bytes = demoPictureBytes(path.get<std::string>());
        const auto format = sniffImageFormat(bytes);
        UploadedImage photo;
        photo.index = static_cast<int>(photos.size());
        photo.format = format;
        photo.bytes = std::move(bytes);
        photos.push_back(std::move(photo));
    }
    return photos;
}

// "together" means the user with the prize; any other "photo", missing included, means the prize
// alone. A "review" of anything other than the three known words, missing included, stops seeding.
// A review the board refuses also stops seeding.
void reviewDemoPost(SQLite::Database& connection, std::int64_t postId, const json& post, std::int64_t at)
{
    const auto review = text(post, "review");
    if (review == "approved") {
        const auto photo = text(post, "photo") == "together" ? ShowOffPhoto::WithOwner : ShowOffPhoto::PrizeAlone;
        if (!std::holds_alternative<ApprovedPost>(ShowOffReview::approve(connection, postId, photo, at)))
            throw std::runtime_error("seed show-off post cannot be approved");
    } else if (review == "rejected") {
        if (!std::holds_alternative<std::int64_t>(ShowOffReview::reject(connection, postId, at)))
            throw std::runtime_error("seed show-off post cannot be rejected");
    } else if (review != "pending") {
        throw std::runtime_error("seed show-off post has no review \"pending\", \"approved\" or \"rejected\"");
    }
}

// Posts go in through the same calls a user's post and an operator's review take, so approval
// rewards reach authors through the board's own rules. Replies are added after the review. A reply
// that PostReplies::add does not store stops seeding.
void seedShowOffPosts(SQLite::Database& connection, const json& posts, std::int64_t now)
{
    for (const auto& post : posts) {
        const auto postedAt = minutesBefore(post, now);
        const auto postId
            = CommunityPosts::addShowOff(connection, number(post, "user"), text(post, "content"), demoPhotos(post), postedAt);
        reviewDemoPost(connection, postId, post, postedAt);
        for (const auto& reply : post.value("replies", json::array())) {
            const auto added = PostReplies::add(
                connection, number(reply, "user"), postId, text(reply, "content"), minutesBefore(reply, now));
            if (!std::holds_alternative<StoredReply>(added))
                throw std::runtime_error("seed reply names a post that is not on the square");
        }
    }
}

// Each picture is served under "/demo/", and its width and height are read from the file's bytes
// through PictureSize::orZero. Positions count from 0 in the array's order.
void seedActivityPictures(SQLite::Database& connection, std::int64_t activityId, const json& pictures)
{
    int position = 0;
    for (const auto& path : pictures) {
        const auto address = "/demo/" + path.get<std::string>();
        const auto size = PictureSize::orZero(demoPictureBytes(path.get<std::string>()));
        SQLite::Statement insert(connection,
            "INSERT INTO activity_pictures (activity_id, position, url, width, height) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, activityId);
        insert.bind(2, position++);
        insert.bind(3, address);
        insert.bind(4, size.width);
        insert.bind(5, size.height);
        insert.exec();
    }
}

// Activities keep the file's ids, take their sort order from the array's order and are each dated
// minutes_ago before now. Their comments go in through CommunityPosts::addComment with their
// photos.
void seedActivities(SQLite::Database& connection, const json& activities, std::int64_t now)
{
    int order = 0;
    for (const auto& activity : activities) {
        const auto activityId = number(activity, "id");
        SQLite::Statement insert(connection,
            "INSERT INTO activities (id, title, content, cover_url, sort_order, created_at) VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, activityId);
        insert.bind(2, text(activity, "title"));
        insert.bind(3, text(activity, "content"));
        insert.bind(4, "/demo/" + text(activity, "cover"));
        insert.bind(5, order++);
        insert.bind(6, minutesBefore(activity, now));
        insert.exec();
        seedActivityPictures(connection, activityId, activity.value("pictures", json::array()));
        for (const auto& comment : activity.value("comments", json::array()))
            CommunityPosts::addComment(connection, number(comment, "user"), activityId, text(comment, "content"),
                demoPhotos(comment), minutesBefore(comment, now));
    }
}

// The key "community_board": its own users, the show-off posts and the daily activities.
void seedCommunityBoard(SQLite::Database& connection, const json& board, std::int64_t now)
{
    // The board's users go in first, because its posts and comments name them.
    seedUsers(connection, board.value("users", json::array()), now);
    seedShowOffPosts(connection, board.value("show_posts", json::array()), now);
    seedActivities(connection, board.value("activities", json::array()), now);
}

// The share-to-earn entries with their platform tasks ("tasks": the beans of
// each platform in the sheet's order). "age_days" dates an entry back from
// the seeding.
void seedShareEntries(SQLite::Database& connection, const json& entries, std::int64_t now)
{
    // Each entry is dated age_days before now, so age_days 3 gives now minus 259200 seconds. Each
    // number in "tasks" becomes one platform task at positions 0, 1 and so on.
    for (const auto& item : entries) {
        ShareRewards::Entry entry;
        entry.content = text(item, "content");
        entry.leadIn = text(item, "lead_in");
        entry.link = text(item, "link");
        entry.pictureUrl = text(item, "picture");
        entry.pictureWidth = number(item, "width");
        entry.pictureHeight = number(item, "height");
        entry.publishedAt = now - number(item, "age_days") * kSecondsPerDay;
        const auto entryId = ShareRewards::addEntry(connection, entry, number(item, "praise_beans"));
        int position = 0;
        for (const auto& beans : item.value("tasks", json::array()))
            ShareRewards::addTask(connection, entryId, position++, beans.get<std::int64_t>());
    }
}

// Settings values must be JSON strings. The order matters: users before the orders, posts,
// messages, games and invitations that name them, and prizes and exchange prices before the orders
// placed against them.
void seedFromFile(SQLite::Database& connection, const json& data, std::int64_t now)
{
    auto settings = data.value("settings", json::object());
    for (const auto& [key, value] : settings.items())
        Settings::set(connection, key, value.get<std::string>());
    seedUsers(connection, data.value("users", json::array()), now);
    seedTasks(connection, data.value("tasks", json::array()));
    seedOfferWalls(connection, data.value("offer_walls", json::array()));
    seedPrizes(connection, data.value("prizes", json::array()));
    seedExchangePrices(connection, data.value("exchange_prices", json::array()));
    seedOrders(connection, data.value("orders", json::array()), now);
    seedPosts(connection, data.value("posts", json::array()), now);
    seedMessages(connection, data.value("messages", json::array()), now);
    seedGames(connection, data.value("games", json::object()), now);
    seedCommonQuestions(connection, data.value("common_questions", json::array()));
    seedInvitations(connection, data.value("invitations", json::object()), now);
    seedCommunityBoard(connection, data.value("community_board", json::object()), now);
    seedShareEntries(connection, data.value("share_entries", json::array()), now);
}

}

// The directory is fixed when the program is built, by the ZOMARVIK_SERVICE_SEED_DIR macro.
std::filesystem::path Seeder::defaultDirectory()
{
    return ZOMARVIK_SERVICE_SEED_DIR;
}

// Returns true when this call seeded the database, false when the marker was already set. The demo
// file is read before the write, so a missing or malformed file fails before the database is
// touched. An empty seed writes only the marker.
bool Seeder::seedOnce(Database& database, SeedKind kind, const std::filesystem::path& directory, std::int64_t now)
{
    json data;
    if (kind == SeedKind::Demo)
        data = readSeedFile(directory / kDemoFileName);
    return database.write([&](SQLite::Database& connection) {
        // The marker is checked inside the same write that seeds and sets it.
        if (!Settings::text(connection, kSeededSetting).empty())
            return false;
        try {
            if (kind == SeedKind::Demo)
                seedFromFile(connection, data, now);
        } catch (const json::exception& error) {
            // Only json exceptions are rewrapped; errors from the seeders themselves, such as
            // refused orders, propagate unchanged.
            throw std::runtime_error(std::string("seed file has a value of the wrong kind: ") + error.what());
        }
        Settings::set(connection, kSeededSetting, kind == SeedKind::Demo ? "demo" : "empty");
        return true;
    });
}

}
