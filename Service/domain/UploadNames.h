#pragma once

// The names under which uploaded pictures are served: "<id>-<digest>", the
// digest made from the picture's id under the service's own key, so that no
// name can be guessed from another. A picture has two: one for anyone it is
// shown to (served only while the picture is public: an approved show-off
// post's or an activity comment's photo, or someone's avatar) and one for its
// owner (served always), which only the owner's replies carry. The key is
// made once, when the server first starts on a database, and kept in the
// settings. A picture is served at "/uploads/<name>" with the extension of
// its format. Runs on a connection the caller holds.

#include "store/ImageFormat.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

enum class UploadReader { Anyone, Owner };

class UploadNames {
public:
    static constexpr std::string_view kAddressPrefix = "/uploads/";

    static void ensureKey(SQLite::Database& connection);
    static std::string name(SQLite::Database& connection, std::int64_t imageId, UploadReader reader);
    // The address, relative to the service, at which the picture is served
    // to `reader`.
    static std::string address(SQLite::Database& connection, std::int64_t imageId, ImageFormat format, UploadReader reader);
    static std::string_view extensionOf(ImageFormat format);
    // Whom the digest names the picture for; nothing for a wrong digest.
    static std::optional<UploadReader> readerOf(SQLite::Database& connection, std::int64_t imageId, std::string_view digest);
    // Whether anyone may see the picture now: a public post's photo, or the
    // avatar at `address`.
    static bool isPublic(SQLite::Database& connection, std::int64_t imageId, const std::string& address);
    static bool isAvatar(SQLite::Database& connection, std::int64_t imageId, const std::string& address);
};

}
