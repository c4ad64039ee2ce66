#pragma once

// The photos a post was sent with, as replies list them: one {"Url",
// "Width", "Height"} each, in the order of the upload. The address is the
// one at which the web site serves the stored picture, made absolute: the
// one for anyone when the post is public, else its author's (only the author
// is shown a post that is not public); and
// the size is the one kept with the picture (see ImageStore). Runs on a
// connection the caller holds.

#include "base/SiteAddress.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace service {

class PostPictures {
public:
    static nlohmann::json of(SQLite::Database& connection, std::int64_t postId, const SiteAddress& site);
    // One picture's entry for a reply.
    static nlohmann::json entry(const std::string& address, int width, int height);
};

}
