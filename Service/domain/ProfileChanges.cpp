/*
 * Applies nickname and avatar changes to the users table and pays each change's one-time gift.
 * Both changes end in payGiftOnce, which finds an earlier payment by searching bean_log for the
 * change's reason.
 */
#include "domain/ProfileChanges.h"

#include "domain/BeanLedger.h"
#include "domain/NicknameRule.h"
#include "store/ImageStore.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

// The same setting sets the gift for both the nickname and the avatar.
constexpr const char* kGiftSetting = "set_name_gold";

// Binds `text` only when the SQL has a second parameter, so one helper serves both the
// one-parameter and the two-parameter queries.
bool exists(SQLite::Database& connection, const char* sql, std::int64_t userId, const std::string& text = {})
{
    SQLite::Statement query(connection, sql);
    query.bind(1, userId);
    if (query.getBindParameterCount() > 1)
        query.bind(2, text);
    return query.executeStep();
}

}

ProfileChanges::Outcome ProfileChanges::setNickname(SQLite::Database& connection, std::int64_t userId,
    const std::string& nickname, std::int64_t now)
{
    // The checks run in a fixed order, and the first one that fails is the refusal returned. An
    // empty nickname column means no nickname is set yet.
    if (auto broken = NicknameRule::check(nickname))
        return *broken;
    if (!exists(connection, "SELECT 1 FROM users WHERE id = ? AND icon_url <> ''", userId))
        return Refusal::AvatarFirst;
    if (exists(connection, "SELECT 1 FROM users WHERE id = ? AND nickname <> ''", userId))
        return Refusal::NicknameSetBefore;
    // `id <> ?` leaves out the user's own row.
    if (exists(connection, "SELECT 1 FROM users WHERE id <> ? AND nickname = ?", userId, nickname))
        return Refusal::NicknameTaken;
    SQLite::Statement update(connection, "UPDATE users SET nickname = ? WHERE id = ?");
    update.bind(1, nickname);
    update.bind(2, userId);
    update.exec();
    return payGiftOnce(connection, userId, kNicknameGiftReason, now);
}

std::int64_t ProfileChanges::changeAvatar(SQLite::Database& connection, std::int64_t userId,
    const UploadedImage& picture, const IconAddress& iconAddress, std::int64_t now)
{
    // The image is saved first because the icon address is built from the new image's id.
    const std::int64_t imageId = ImageStore::save(connection, userId, picture, now);
    SQLite::Statement update(connection, "UPDATE users SET icon_url = ? WHERE id = ?");
    update.bind(1, iconAddress(imageId, picture.format));
    update.bind(2, userId);
    update.exec();
    return payGiftOnce(connection, userId, kAvatarGiftReason, now);
}

std::int64_t ProfileChanges::payGiftOnce(SQLite::Database& connection, std::int64_t userId, const char* reason,
    std::int64_t now)
{
    // A bean_log row with this reason means the gift was paid. Because the check and the payment
    // share the caller's transaction, parallel requests pay it only once.
    if (exists(connection, "SELECT 1 FROM bean_log WHERE user_id = ? AND reason = ?", userId, reason))
        return 0;
    const std::int64_t gift = Settings::integer(connection, kGiftSetting, 0);
    // A gift of 0 or less writes no log row, so if the setting is raised later the user can still
    // be paid.
    if (gift <= 0)
        return 0;
    BeanLedger::move(connection, userId, gift, reason, "", now);
    return gift;
}

}
