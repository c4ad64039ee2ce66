/*
 * Answers the LoginUI module's device login, use report and push-token report. Login checks the
 * request's signature and derives a device key. Then, inside one database write, it finds or
 * creates the user, refuses a locked user, records the device's details and opens a session; the
 * session's sid and the operator's settings make up the reply. A new user is limited per client
 * address only at creation, and gets an invite code, a zero balance row and any welcome beans in
 * that same write. Scene and setToken need a session and write to its user.
 */
#include "modules/LoginUI.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "domain/SessionStore.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace service {

namespace {

// A device token is exactly this many hex digits, in either case; see isDeviceToken.
constexpr std::size_t kDeviceTokenHexDigits = 64;
// Added to the new row id to make the invite code, so id 7 becomes "M100007".
constexpr std::int64_t kInviteCodeBase = 100000;
// Values of "State" in setToken's reply; a refused token is still answered as a success.
constexpr int kStateAccepted = 0;
constexpr int kStateRefused = 1;

// Removes every occurrence, so the string gets shorter: "ab-cd-" becomes "abcd".
std::string withoutCharacter(std::string text, char removed)
{
    text.erase(std::remove(text.begin(), text.end(), removed), text.end());
    return text;
}

// Turns each occurrence into a blank, so the length is kept: "a+b" becomes "a b".
std::string withBlanksFor(std::string text, char replaced)
{
    std::replace(text.begin(), text.end(), replaced, ' ');
    return text;
}

// Each char is cast to unsigned char before std::tolower, because passing a negative char is
// undefined.
std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool signatureIsValid(const Params& params, const std::string& signKey)
{
    // Missing parameters read as empty, so a request with no token still yields the second digest,
    // of mobel plus the key alone.
    auto sign = lowercase(params.textOrEmpty("sign"));
    auto model = params.textOrEmpty("mobel");
    // The '-' removal covers the whole concatenation, the sign key included, not just the idfa.
    auto firstLogin = Crypto::md5Hex(withoutCharacter(params.textOrEmpty("idfa") + model + signKey, '-'));
    // Likewise, every '+' in token, mobel and the key becomes a blank before hashing.
    auto laterLogin = Crypto::md5Hex(withBlanksFor(params.textOrEmpty("token") + model + signKey, '+'));
    // Both are computed and compared so that the time taken tells nothing.
    bool first = Crypto::equalInConstantTime(sign, firstLogin);
    bool later = Crypto::equalInConstantTime(sign, laterLogin);
    return first || later;
}

std::optional<std::string> deviceKey(const Params& params)
{
    // The order is the priority, so a request with both ouuid and idfa is keyed by ouuid. The name
    // prefix keeps equal values under different keys apart, as with "idfa:X" and "ouuid:X". With
    // all three empty there is no key.
    for (const char* key : { "ouuid", "vindor", "idfa" }) {
        auto value = params.textOrEmpty(key);
        if (!value.empty())
            return std::string(key) + ":" + value;
    }
    return std::nullopt;
}

// The users columns that login needs, whether fetched by findUser or built by createUser.
struct UserRow {
    std::int64_t id = 0;
    bool locked = false;
    std::string nickname;
    std::string inviteCode;
    std::string iconUrl;
};

// Looks the user up by device key and reads only the first matching row; no row gives nullopt.
std::optional<UserRow> findUser(SQLite::Database& connection, const std::string& key)
{
    PreparedStatement query(connection,
        "SELECT id, locked, nickname, invite_code, icon_url FROM users WHERE device_key = ?");
    query->bind(1, key);
    if (!query->executeStep())
        return std::nullopt;
    return UserRow { query->getColumn(0).getInt64(), query->getColumn(1).getInt() != 0, query->getColumn(2).getString(),
        query->getColumn(3).getString(), query->getColumn(4).getString() };
}

// The invite code depends on the new row id, so it can only be written after the insert. The new
// user starts unlocked, with an empty nickname and icon and a zero balance row.
UserRow createUser(SQLite::Database& connection, const std::string& key, std::int64_t now)
{
    PreparedStatement insert(connection, "INSERT INTO users (device_key, created_at) VALUES (?, ?)");
    insert->bind(1, key);
    insert->bind(2, now);
    insert->exec();
    std::int64_t id = connection.getLastInsertRowid();

    UserRow user { id, false, "", std::string("M").append(std::to_string(kInviteCodeBase + id)), "" };
    PreparedStatement code(connection, "UPDATE users SET invite_code = ? WHERE id = ?");
    code->bind(1, user.inviteCode);
    code->bind(2, id);
    code->exec();
    PreparedStatement balance(connection, "INSERT INTO balances (user_id, beans) VALUES (?, 0)");
    balance->bind(1, id);
    balance->exec();
    return user;
}

// The operator's welcome gift, logged like every other move of beans and
// written in the transaction that creates the user, so a user exists with
// their gift or not at all.
void creditWelcomeBeans(SQLite::Database& connection, std::int64_t userId, std::int64_t now)
{
    // A missing or non-positive setting credits nothing and writes no ledger entry.
    auto beans = Settings::integer(connection, "welcome_beans", 0);
    if (beans > 0)
        BeanLedger::move(connection, userId, beans, "welcome", "", now);
}

// Overwrites all nine device columns on every login, and an absent parameter stores an empty
// string rather than keeping the old value. The key list must follow the placeholders: the ninth
// key, token, goes to login_token, then come the time and the id.
void recordDevice(SQLite::Database& connection, std::int64_t userId, const Params& params, std::int64_t now)
{
    PreparedStatement update(connection,
        "UPDATE users SET idfa = ?, vindor = ?, ouuid = ?, mac = ?, model = ?, system_version = ?, "
        "app_version = ?, channel = ?, login_token = ?, last_login_at = ? WHERE id = ?");
    int column = 1;
    for (const char* key : { "idfa", "vindor", "ouuid", "Mac", "mobel", "sys_ver", "Version", "chanal", "token" })
        update->bind(column++, params.textOrEmpty(key));
    update->bind(column++, now);
    update->bind(column, userId);
    update->exec();
}

// The update offer, or nothing when the operator has set none.
std::optional<nlohmann::json> updateOffer(SQLite::Database& connection)
{
    // Whether there is an offer depends on update_type's text being non-empty; its value is then
    // read again as an integer.
    if (Settings::text(connection, "update_type").empty())
        return std::nullopt;
    return nlohmann::json {
        { "Type", Settings::integer(connection, "update_type", 0) },
        { "Content", Settings::text(connection, "update_content") },
        { "Apk", Settings::text(connection, "update_apk") },
        { "Ver", Settings::text(connection, "update_version") },
        { "Delay", Settings::integer(connection, "update_delay_seconds", 0) },
    };
}

// UserId is sent as a string, while the settings go as numbers; both refresh times default to 30
// seconds. "Update" is added only when an offer exists.
nlohmann::json loginBody(SQLite::Database& connection, const UserRow& user, const Session& session, const SiteAddress& site)
{
    nlohmann::json body {
        { "flag", 1 },
        { "sid", session.sid },
        { "UserNickname", user.nickname },
        { "InviteGold", Settings::integer(connection, "invite_gold", 0) },
        { "SetNameGold", Settings::integer(connection, "set_name_gold", 0) },
        { "UserId", std::to_string(user.id) },
        { "invcode", user.inviteCode },
        { "signFreshTime", Settings::integer(connection, "sign_fresh_seconds", 30) },
        { "viewFreshTime", Settings::integer(connection, "view_fresh_seconds", 30) },
        { "userIconUrl", site.absolute(user.iconUrl) },
        { "BannerAD", Settings::integer(connection, "banner_ad", 0) },
    };
    if (auto offer = updateOffer(connection))
        body["Update"] = *offer;
    return body;
}

// For example, 64 characters of 0-9, a-f or A-F pass; 63 characters, or any 'g', fail.
bool isDeviceToken(const std::string& token)
{
    return token.size() == kDeviceTokenHexDigits
        && std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// "Login": the device login, which finds or creates the device's user and opens its session.
Reply login(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    // The signature and the device key are checked before any database access, so a bad request
    // touches nothing.
    if (!signatureIsValid(params, context.config.signKey))
        return Reply::failure(ErrorCode::BadSignature);
    auto key = deviceKey(params);
    if (!key)
        return Reply::failure(ErrorCode::MissingParameter);

    auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        auto user = findUser(connection, *key);
        if (!user) {
            // The new-account allowance is spent only when a user would be created, never by a
            // returning user. Refusing here returns before createUser, so no row is written.
            if (!context.newAccounts->take(request.clientAddress, now, context.config.newAccountsPerHour))
                return Reply::failure(ErrorCode::TooManyNewAccounts);
            user = createUser(connection, *key, now);
            creditWelcomeBeans(connection, user->id, now);
        }
        // A user just created is never locked, so only existing rows are refused here. The check
        // comes before recordDevice, so a locked account's device details are left as they were.
        if (user->locked)
            return Reply::failure(ErrorCode::AccountLocked);
        recordDevice(connection, user->id, params, now);
        // The session is opened in the same write as the device update.
        auto session = SessionStore::open(connection, user->id, now, context.config.sessionLifetimeSeconds);
        return Reply::success(loginBody(connection, *user, session, context.site));
    });
}

// "Scene": the report of the last use (its length, the network and the login time).
Reply scene(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    context.database->write([&](SQLite::Database& connection) {
        PreparedStatement insert(connection,
            "INSERT INTO scene_reports (user_id, use_time, network, login_time, created_at) VALUES (?, ?, ?, ?, ?)");
        // The session exists because the handler is registered with SessionPolicy::Required.
        // Missing integers are stored as 0.
        insert->bind(1, request.session->userId);
        insert->bind(2, params.integer("timelong").value_or(0));
        insert->bind(3, params.integer("network").value_or(0));
        insert->bind(4, params.integer("logintime").value_or(0));
        insert->bind(5, context.now());
        insert->exec();
    });
    return Reply::success(nlohmann::json::object());
}

// "setToken": the device's push token with its digest and push channel.
// The token is accepted ("State" 0) when it is a device token and "zotoken"
// is its MD5, so that a garbled report never replaces a good token.
Reply setToken(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    auto token = params.textOrEmpty("token");
    auto digest = lowercase(params.textOrEmpty("zotoken"));
    // A failed check is answered as a success with State 1 and writes nothing. The digest is
    // compared after lowercasing.
    if (!isDeviceToken(token) || !Crypto::equalInConstantTime(digest, Crypto::md5Hex(token)))
        return Reply::success({ { "State", kStateRefused } });

    context.database->write([&](SQLite::Database& connection) {
        PreparedStatement update(connection,
            "UPDATE users SET push_token = ?, push_token_md5 = ?, push_user_id = ?, push_channel = ? WHERE id = ?");
        update->bind(1, token);
        update->bind(2, digest);
        update->bind(3, params.textOrEmpty("bPushId"));
        update->bind(4, params.textOrEmpty("chanal"));
        // push_token_md5 stores the lowercased digest.
        update->bind(5, request.session->userId);
        update->exec();
    });
    return Reply::success({ { "State", kStateAccepted } });
}

}

// Binds the three actions; only Login may arrive without a session.
void LoginUI::registerIn(Handlers& handlers)
{
    handlers.add("LoginUI", "Login", SessionPolicy::Optional, login);
    handlers.add("LoginUI", "Scene", SessionPolicy::Required, scene);
    handlers.add("LoginUI", "setToken", SessionPolicy::Required, setToken);
}

}
