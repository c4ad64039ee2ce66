#pragma once

// Uploaded pictures kept as blobs in the table images. Only PNG and JPEG
// pictures within the size limit reach it (RequestParser sniffs and limits
// them); the store keeps their bytes unchanged. Runs on a connection the
// caller holds, inside the caller's transaction.

#include "http/Request.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>

namespace service {

struct StoredImage {
    ImageFormat format = ImageFormat::Unknown;
    std::string bytes;
};

class ImageStore {
public:
    // Returns the new image's id. Throws std::invalid_argument for a picture
    // whose format is unknown.
    static std::int64_t save(SQLite::Database& connection, std::optional<std::int64_t> userId,
        const UploadedImage& image, std::int64_t now);
    static std::optional<StoredImage> load(SQLite::Database& connection, std::int64_t imageId);
};

}
