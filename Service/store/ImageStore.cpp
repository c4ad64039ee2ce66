#include "store/ImageStore.h"

#include <SQLiteCpp/Statement.h>

#include <limits>
#include <stdexcept>

namespace service {

std::int64_t ImageStore::save(SQLite::Database& connection, std::optional<std::int64_t> userId,
    const UploadedImage& image, std::int64_t now)
{
    if (image.format == ImageFormat::Unknown)
        throw std::invalid_argument("not a PNG or JPEG picture");
    if (image.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::invalid_argument("picture too large");
    SQLite::Statement insert(connection, "INSERT INTO images (user_id, format, bytes, created_at) VALUES (?, ?, ?, ?)");
    if (userId)
        insert.bind(1, *userId);
    else
        insert.bind(1);
    insert.bind(2, imageFormatName(image.format));
    insert.bind(3, image.bytes.data(), static_cast<int>(image.bytes.size()));
    insert.bind(4, now);
    insert.exec();
    return connection.getLastInsertRowid();
}

std::optional<StoredImage> ImageStore::load(SQLite::Database& connection, std::int64_t imageId)
{
    SQLite::Statement query(connection, "SELECT format, bytes FROM images WHERE id = ?");
    query.bind(1, imageId);
    if (!query.executeStep())
        return std::nullopt;
    auto blob = query.getColumn(1);
    StoredImage image;
    image.format = query.getColumn(0).getString() == "png" ? ImageFormat::Png : ImageFormat::Jpeg;
    image.bytes.assign(static_cast<const char*>(blob.getBlob()), static_cast<std::size_t>(blob.getBytes()));
    return image;
}

}
