#pragma once

// The two changes a user makes to their own profile, each on a connection
// inside the caller's write transaction:
//
// - the nickname, set once: it must meet NicknameRule, the user must have an
//   avatar already (AvatarFirst), must not have set one before
//   (NicknameSetBefore), and no other user may carry it (NicknameTaken);
// - the avatar: the picture is stored (ImageStore) and becomes the user's
//   icon, at the address `iconAddress` gives for the stored image.
//
// The first nickname and the first avatar upload each pay the gift of the
// setting "set_name_gold" through the BeanLedger, once per user: the ledger's
// own log says whether it was paid, and the check and the payment share the
// transaction, so requests sent in parallel pay it once.

#include "base/Refusal.h"
#include "store/UploadedImage.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace service {

class ProfileChanges {
public:
    static constexpr const char* kNicknameGiftReason = "nickname_gift";
    static constexpr const char* kAvatarGiftReason = "avatar_gift";

    // The beans the change paid (0 when the gift was paid before or is 0), or
    // the refusal.
    using Outcome = std::variant<std::int64_t, Refusal>;
    using IconAddress = std::function<std::string(std::int64_t imageId, ImageFormat format)>;

    static Outcome setNickname(SQLite::Database& connection, std::int64_t userId, const std::string& nickname,
        std::int64_t now);
    static std::int64_t changeAvatar(SQLite::Database& connection, std::int64_t userId, const UploadedImage& picture,
        const IconAddress& iconAddress, std::int64_t now);

private:
    static std::int64_t payGiftOnce(SQLite::Database& connection, std::int64_t userId, const char* reason,
        std::int64_t now);
};

}
