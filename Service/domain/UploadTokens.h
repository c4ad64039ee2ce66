#pragma once

// A client that sends an upload again (the user tapped twice, or the reply
// was lost and the user sent once more) sends the same token with it:
// "Token_time", drawn afresh for each new text. An upload whose session,
// method and token were seen within kWindowSeconds is not stored again: it
// gets the reply the first one got. Tokens older than the window are
// forgotten as new ones come. Runs on a connection the caller holds, inside
// the caller's transaction, so that two copies arriving together are stored
// once.

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace service {

class UploadTokens {
public:
    static constexpr std::int64_t kWindowSeconds = 10 * 60;

    // The body of the reply the same upload got, when it came within the window.
    static std::optional<nlohmann::json> replayed(SQLite::Database& connection, const std::string& sid,
        const std::string& method, std::int64_t token, std::int64_t now);
    static void remember(SQLite::Database& connection, const std::string& sid, const std::string& method,
        std::int64_t token, const nlohmann::json& body, std::int64_t now);
};

}
