/*
 * Stores, caps and loads pictures with SQL on the caller's connection. save checks the picture's
 * format and length, asks refusal about both caps, then inserts the blob with its size. refusal
 * adds a user's stored pictures to the refused ones that takePlacesOfRefused recorded within the
 * window, and compares the stored total with the operator's settings. load maps the stored format
 * name back to an ImageFormat.
 */
#include "store/ImageStore.h"

#include "store/PictureSize.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"
#include "store/UploadRefused.h"

#include <SQLiteCpp/Statement.h>

#include <limits>
#include <stdexcept>

namespace service {

namespace {

// The places of the user's pictures of the day taken since `since`: the
// pictures stored and those refused after they were decoded.
std::int64_t placesTakenSince(SQLite::Database& connection, std::int64_t userId, std::int64_t since)
{
    // ?1 and ?2 are bound once and used by both subqueries; COALESCE turns the SUM over no refused
    // rows, which is NULL, into 0.
    PreparedStatement count(connection,
        "SELECT (SELECT COUNT(*) FROM images WHERE user_id = ?1 AND created_at > ?2)"
        " + (SELECT COALESCE(SUM(pictures), 0) FROM refused_pictures WHERE user_id = ?1 AND created_at > ?2)");
    count->bind(1, userId);
    count->bind(2, since);
    count->executeStep();
    return count->getColumn(0).getInt64();
}

std::int64_t storedBytes(SQLite::Database& connection)
{
    PreparedStatement total(connection, "SELECT bytes FROM image_storage WHERE id = 1");
    // No row with id 1 counts as nothing stored yet.
    return total->executeStep() ? total->getColumn(0).getInt64() : 0;
}

}

std::int64_t ImageStore::save(SQLite::Database& connection, std::optional<std::int64_t> userId,
    const UploadedImage& image, std::int64_t now)
{
    if (image.format == ImageFormat::Unknown)
        throw std::invalid_argument("not a PNG or JPEG picture");
    // The blob is bound with an int length, so a picture longer than the largest int is refused
    // before that cast.
    if (image.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::invalid_argument("picture too large");
    // Asked for one picture of this length before anything is inserted, so a refused picture adds
    // no row.
    if (const auto capped = refusal(connection, userId, 1, static_cast<std::int64_t>(image.bytes.size()), now))
        throw UploadRefused(*capped);
    // A size from the upload that is not positive on both sides is replaced by the one read from
    // the bytes; bytes that tell none store 0 by 0.
    const auto size = image.size.width > 0 && image.size.height > 0 ? image.size : PictureSize::orZero(image.bytes);
    PreparedStatement insert(connection,
        "INSERT INTO images (user_id, format, bytes, created_at, width, height) VALUES (?, ?, ?, ?, ?, ?)");
    if (userId)
        insert->bind(1, *userId);
    else
        insert->bind(1);
    insert->bind(2, imageFormatName(image.format));
    insert->bind(3, image.bytes.data(), static_cast<int>(image.bytes.size()));
    insert->bind(4, now);
    insert->bind(5, size.width);
    insert->bind(6, size.height);
    insert->exec();
    return connection.getLastInsertRowid();
}

std::optional<Refusal> ImageStore::refusal(SQLite::Database& connection, std::optional<std::int64_t> userId,
    std::int64_t pictures, std::int64_t bytes, std::int64_t now)
{
    // With the default of 60 and 59 places taken in the last 24 hours, one more picture makes 60
    // and passes, while two make 61 and are refused. A picture without a user skips this cap but
    // not the storage cap.
    if (userId && placesTakenSince(connection, *userId, now - kQuotaWindowSeconds) + pictures
            > Settings::integer(connection, "pictures_per_user_per_day", kDefaultPicturesPerUserPerDay))
        return Refusal::UploadQuotaReached;
    if (storedBytes(connection) + bytes > Settings::integer(connection, "picture_storage_bytes", kDefaultStorageBytes))
        return Refusal::PictureStorageFull;
    return std::nullopt;
}

void ImageStore::takePlacesOfRefused(SQLite::Database& connection, std::int64_t userId, std::int64_t pictures, std::int64_t now)
{
    // Rows at or before the window's start no longer count, so they are deleted before the new row
    // is added.
    PreparedStatement forget(connection, "DELETE FROM refused_pictures WHERE user_id = ? AND created_at <= ?");
    forget->bind(1, userId);
    forget->bind(2, now - kQuotaWindowSeconds);
    forget->exec();
    PreparedStatement insert(connection, "INSERT INTO refused_pictures (user_id, pictures, created_at) VALUES (?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, pictures);
    insert->bind(3, now);
    insert->exec();
}

std::optional<StoredImage> ImageStore::load(SQLite::Database& connection, std::int64_t imageId)
{
    SQLite::Statement query(connection, "SELECT format, bytes FROM images WHERE id = ?");
    query.bind(1, imageId);
    if (!query.executeStep())
        return std::nullopt;
    auto blob = query.getColumn(1);
    StoredImage image;
    // Any format name other than "png" reads as JPEG; save writes only "png" or "jpeg".
    image.format = query.getColumn(0).getString() == "png" ? ImageFormat::Png : ImageFormat::Jpeg;
    image.bytes.assign(static_cast<const char*>(blob.getBlob()), static_cast<std::size_t>(blob.getBytes()));
    return image;
}

}
