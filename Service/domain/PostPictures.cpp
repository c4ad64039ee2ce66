#include "domain/PostPictures.h"

#include "domain/PictureSize.h"
#include "http/WebSite.h"

#include <SQLiteCpp/Statement.h>

#include <string_view>

namespace service {

nlohmann::json PostPictures::of(SQLite::Database& connection, std::int64_t postId, const SiteAddress& site)
{
    SQLite::Statement query(connection,
        "SELECT images.id, images.format, images.bytes FROM post_images JOIN images ON images.id = post_images.image_id "
        "WHERE post_images.post_id = ? ORDER BY post_images.position");
    query.bind(1, postId);
    auto pictures = nlohmann::json::array();
    while (query.executeStep()) {
        const auto format = query.getColumn(1).getString() == "png" ? ImageFormat::Png : ImageFormat::Jpeg;
        const auto blob = query.getColumn(2);
        const auto size = PictureSize::orZero(
            std::string_view(static_cast<const char*>(blob.getBlob()), static_cast<std::size_t>(blob.getBytes())));
        pictures.push_back(
            entry(site.absolute(WebSite::uploadAddress(query.getColumn(0).getInt64(), format)), size.width, size.height));
    }
    return pictures;
}

nlohmann::json PostPictures::entry(const std::string& address, int width, int height)
{
    return { { "Url", address }, { "Width", width }, { "Height", height } };
}

}
