#pragma once

// Uploaded pictures kept as blobs in the table images. Only PNG and JPEG
// pictures that decoded whole reach it, already encoded again (see
// PictureIntake). Two caps of the operator's settings hold before a picture
// is stored: a user stores at most "pictures_per_user_per_day" pictures in
// any 24 hours, and all stored pictures together take at most
// "picture_storage_bytes"; a picture beyond either throws UploadRefused.
// An upload asks the same caps before its pictures are decoded (refusal),
// so that pictures that will not be stored are not decoded either. A
// picture that was decoded and then refused (it did not decode whole, or
// its upload was refused after all) takes a place of the user's pictures
// of the day as a stored one does (takePlacesOfRefused), so that what a
// user's pictures cost to decode is bounded by the quota, whether they are
// kept or not.
// Runs on a connection the caller holds, inside the caller's transaction.

#include "base/Refusal.h"
#include "store/UploadedImage.h"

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
    static constexpr std::int64_t kQuotaWindowSeconds = 24 * 60 * 60;
    // The caps when the settings are missing, as a new database has them.
    static constexpr std::int64_t kDefaultPicturesPerUserPerDay = 60;
    static constexpr std::int64_t kDefaultStorageBytes = 2LL * 1024 * 1024 * 1024;

    // Returns the new image's id. Throws std::invalid_argument for a picture
    // whose format is unknown, UploadRefused when a cap is reached.
    static std::int64_t save(SQLite::Database& connection, std::optional<std::int64_t> userId,
        const UploadedImage& image, std::int64_t now);
    // The cap that `pictures` more pictures of `userId` taking `bytes` in all
    // would pass now, if any.
    static std::optional<Refusal> refusal(SQLite::Database& connection, std::optional<std::int64_t> userId,
        std::int64_t pictures, std::int64_t bytes, std::int64_t now);
    // Counts `pictures` decoded for `userId` and refused now against the
    // user's pictures of the day; the user's places older than the quota's
    // window are forgotten.
    static void takePlacesOfRefused(SQLite::Database& connection, std::int64_t userId, std::int64_t pictures, std::int64_t now);
    static std::optional<StoredImage> load(SQLite::Database& connection, std::int64_t imageId);
};

}
