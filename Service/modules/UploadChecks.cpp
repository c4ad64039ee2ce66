/*
 * Two checks let an upload be refused before any picture is decoded. One reports each arrived
 * picture's sniffed format and length, and the other asks the store's caps for that many more
 * pictures of the session's user.
 */
#include "modules/UploadChecks.h"

#include "modules/RefusalCodes.h"
#include "store/ImageFormat.h"
#include "store/ImageStore.h"

#include <cstdint>

namespace service {

std::vector<ArrivedPhoto> UploadChecks::arrivedPhotos(const Request& request)
{
    std::vector<ArrivedPhoto> photos;
    // One entry per picture in arrival order; the format comes from the leading bytes and nothing
    // is decoded.
    for (const auto& picture : request.body.pictures)
        photos.push_back({ sniffImageFormat(picture.bytes), picture.bytes.size() });
    return photos;
}

std::optional<ErrorCode> UploadChecks::pictureCaps(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    // Each picture takes at least a byte of the store, whatever it is encoded to.
    const auto pictures = static_cast<std::int64_t>(request.body.pictures.size());
    // Needs a session. The picture count also stands as the byte count, the least those pictures
    // can add.
    const auto refusal = ImageStore::refusal(connection, request.session->userId, pictures, pictures, context.now());
    if (!refusal)
        return std::nullopt;
    return RefusalCodes::codeOf(*refusal);
}

}
