#pragma once

// What the upload handlers ask before the pictures of a request are decoded
// (see Handlers::addUpload): the pictures as they arrived, told by their
// first bytes and their length, and the picture caps of the store
// (ImageStore) for that many more pictures of the user, so that an upload
// past the day's quota or into a full store decodes nothing.

#include "domain/CommunityPhotos.h"
#include "http/ErrorCode.h"
#include "modules/Request.h"
#include "modules/ServiceContext.h"

#include <SQLiteCpp/Database.h>

#include <optional>
#include <vector>

namespace service {

class UploadChecks {
public:
    static std::vector<ArrivedPhoto> arrivedPhotos(const Request& request);
    static std::optional<ErrorCode> pictureCaps(const Request& request, ServiceContext& context, SQLite::Database& connection);
};

}
