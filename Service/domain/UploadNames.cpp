/*
 * Makes and checks the served names of pictures. A name is the image id, a dash, and the first 32
 * hex digits of a SHA-256 over the stored key, the reader kind and the id, so one picture's
 * owner-name and anyone-name differ. readerOf recomputes both digests to find which one a request
 * carries. ensureKey must have stored the key before any name is made.
 */
#include "domain/UploadNames.h"

#include "domain/Crypto.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <stdexcept>

namespace service {

namespace {

constexpr const char* kKeySetting = "upload_name_key";
constexpr std::size_t kKeyBytes = 32;
// 128 bits of the digest.
constexpr std::size_t kDigestDigits = 32;

std::string digestFor(SQLite::Database& connection, std::int64_t imageId, UploadReader reader)
{
    const auto key = Settings::text(connection, kKeySetting);
    // No name is ever made without the key: the call throws instead.
    if (key.empty())
        throw std::runtime_error("the upload names' key is missing");
    const char* readerName = reader == UploadReader::Owner ? "owner" : "anyone";
    return Crypto::sha256Hex(key + ":" + readerName + ":" + std::to_string(imageId)).substr(0, kDigestDigits);
}

}

std::string UploadNames::address(SQLite::Database& connection, std::int64_t imageId, ImageFormat format, UploadReader reader)
{
    return std::string(kAddressPrefix) + name(connection, imageId, reader) + std::string(extensionOf(format));
}

std::string_view UploadNames::extensionOf(ImageFormat format)
{
    // Any format other than PNG is served as ".jpg".
    return format == ImageFormat::Png ? ".png" : ".jpg";
}

void UploadNames::ensureKey(SQLite::Database& connection)
{
    // OR IGNORE keeps a key already stored, so each start leaves every name already handed out
    // valid.
    PreparedStatement insert(connection, "INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)");
    insert->bind(1, kKeySetting);
    insert->bind(2, Crypto::randomHex(kKeyBytes));
    insert->exec();
}

std::string UploadNames::name(SQLite::Database& connection, std::int64_t imageId, UploadReader reader)
{
    return std::to_string(imageId) + "-" + digestFor(connection, imageId, reader);
}

std::optional<UploadReader> UploadNames::readerOf(SQLite::Database& connection, std::int64_t imageId, std::string_view digest)
{
    for (auto reader : { UploadReader::Owner, UploadReader::Anyone }) {
        // The owner's digest is tried first, each with a constant-time comparison. A digest
        // matching neither gives nothing.
        if (Crypto::equalInConstantTime(digest, digestFor(connection, imageId, reader)))
            return reader;
    }
    return std::nullopt;
}

bool UploadNames::isPublic(SQLite::Database& connection, std::int64_t imageId, const std::string& address)
{
    PreparedStatement query(connection,
        "SELECT EXISTS (SELECT 1 FROM post_images JOIN posts ON posts.id = post_images.post_id "
        "WHERE post_images.image_id = ? AND posts.hidden = 0 AND posts.kind IN ('show', 'comment'))");
    query->bind(1, imageId);
    // The post test comes first. The avatar test runs only when no visible show or comment post
    // has the picture.
    return (query->executeStep() && query->getColumn(0).getInt() != 0) || isAvatar(connection, imageId, address);
}

bool UploadNames::isAvatar(SQLite::Database& connection, std::int64_t imageId, const std::string& address)
{
    // An avatar is its owner's: found by the picture's key, not by reading
    // every user's address.
    PreparedStatement query(connection,
        "SELECT EXISTS (SELECT 1 FROM images JOIN users ON users.id = images.user_id "
        "WHERE images.id = ? AND users.icon_url = ?)");
    query->bind(1, imageId);
    query->bind(2, address);
    return query->executeStep() && query->getColumn(0).getInt() != 0;
}

}
