#include "domain/PostPictures.h"

#include "domain/UploadNames.h"
#include "store/PictureSize.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <string_view>

namespace service {

namespace {

// The kept size of a picture row, or the one its bytes tell when none was kept.
PixelSize sizeOf(SQLite::Statement& row)
{
    if (!row.getColumn(2).isNull() && !row.getColumn(3).isNull())
        return { row.getColumn(2).getInt(), row.getColumn(3).getInt() };
    const auto blob = row.getColumn(4);
    return PictureSize::orZero(
        std::string_view(static_cast<const char*>(blob.getBlob()), static_cast<std::size_t>(blob.getBytes())));
}

}

nlohmann::json PostPictures::of(SQLite::Database& connection, std::int64_t postId, const SiteAddress& site)
{
    // Only a picture stored before pictures kept their size has its bytes read.
    PreparedStatement query(connection,
        "SELECT images.id, images.format, images.width, images.height, "
        "CASE WHEN images.width IS NULL OR images.height IS NULL THEN images.bytes END, "
        "posts.hidden = 0 AND posts.kind IN ('show', 'comment') "
        "FROM post_images JOIN images ON images.id = post_images.image_id JOIN posts ON posts.id = post_images.post_id "
        "WHERE post_images.post_id = ? ORDER BY post_images.position");
    query->bind(1, postId);
    auto pictures = nlohmann::json::array();
    while (query->executeStep()) {
        const auto format = query->getColumn(1).getString() == "png" ? ImageFormat::Png : ImageFormat::Jpeg;
        const auto size = sizeOf(*query);
        // A post no one but its author may see shows the author's addresses.
        const auto reader = query->getColumn(5).getInt() != 0 ? UploadReader::Anyone : UploadReader::Owner;
        const auto address = UploadNames::address(connection, query->getColumn(0).getInt64(), format, reader);
        pictures.push_back(entry(site.absolute(address), size.width, size.height));
    }
    return pictures;
}

nlohmann::json PostPictures::entry(const std::string& address, int width, int height)
{
    return { { "Url", address }, { "Width", width }, { "Height", height } };
}

}
