/*
 * Sends the service's raw-path web addresses to three answers, each built from the database and
 * handed to WebResponse::of as a WebResource. respond checks the tracking prefix first, because
 * tracking also accepts POST; every other path must be a read. An upload is looked up, its
 * extension checked and its reader checked inside one database read. A tracking hit first takes
 * the caller's write quota and only then writes its row. A store lookup always answers, while the
 * other two give nothing for unknown or refused names, so the request falls through to whatever
 * answers next.
 */
#include "modules/StoredResources.h"

#include "domain/UploadNames.h"
#include "http/Reply.h"
#include "http/WebResponse.h"
#include "http/WebSite.h"
#include "store/ImageStore.h"
#include "store/TrackingLog.h"

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include <boost/beast/http/field.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/verb.hpp>

#include <optional>
#include <string>
#include <utility>

namespace service {

namespace {

namespace http = boost::beast::http;

constexpr const char* kJsonType = "application/json; charset=utf-8";

// The same short body answers every recorded hit and every HEAD, whatever the kind or task.
std::string trackingPage()
{
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>zoMarvik</title></head>"
           "<body><p>OK</p></body></html>\n";
}

// The refusal of a hit past the address's hits of the minute, in the
// service's envelope.
HttpResponse tooManyHits(const HttpRequest& request)
{
    // A 429 carrying the envelope's TooManyWrites failure; the connection stays open only if the
    // request asked for that, and prepare_payload sets the body's length.
    HttpResponse response { http::status::too_many_requests, request.version() };
    response.set(http::field::content_type, kJsonType);
    response.body() = Reply::failure(ErrorCode::TooManyWrites).text();
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    return response;
}

}

// Only a reference is kept, so every call reads the context's current clock, quotas and site
// address.
StoredResources::StoredResources(const ServiceContext& context)
    : m_context(context)
{
}

std::optional<HttpResponse> StoredResources::respond(
    const HttpRequest& request, const RequestTarget& target, const std::string& clientAddress) const
{
    std::string_view path = target.path();
    // Checked before the read test below, since a tracking address also takes POST; trackingHit
    // checks the method itself.
    if (path.starts_with(kTrackingPrefix))
        return trackingHit(request, path.substr(kTrackingPrefix.size()), clientAddress);
    if (!WebSite::isRead(request))
        return std::nullopt;
    // An exact match on the path alone; the item id comes from the target's parameters.
    if (path == kStoreLookupPath)
        return storeLookup(request, target);
    if (path.starts_with(UploadNames::kAddressPrefix))
        return upload(request, path.substr(UploadNames::kAddressPrefix.size()));
    return std::nullopt;
}

// For "42-abc.png" the dot is at 6, the stem is "42-abc", the id is 42, the digest is "abc" and
// the extension is ".png"; for "42.png" there is no dash and the stem "42" is the whole id.
std::optional<HttpResponse> StoredResources::upload(const HttpRequest& request, std::string_view name) const
{
    const auto dot = name.find('.');
    // The first dot splits the name, so the extension compared below is everything from that dot,
    // the dot included.
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto stem = name.substr(0, dot);
    const auto dash = stem.find('-');
    const auto imageId = WebSite::positiveNumber(stem.substr(0, dash));
    if (!imageId)
        return std::nullopt;
    // An unknown id, a wrong extension, an unknown digest and a reader without access all return
    // nullopt, so each looks the same to the client.
    auto image = m_context.database->read([&](SQLite::Database& connection) -> std::optional<StoredImage> {
        auto stored = ImageStore::load(connection, *imageId);
        // Each picture has the extension its format gives.
        if (!stored || name.substr(dot) != UploadNames::extensionOf(stored->format))
            return std::nullopt;
        // A name without a digest is an avatar's address from before names
        // had one, served while it is someone's avatar.
        const auto address = std::string(UploadNames::kAddressPrefix) + std::string(name);
        if (dash == std::string_view::npos)
            return UploadNames::isAvatar(connection, *imageId, address) ? stored : std::nullopt;
        // A digest that names no reader gives nullopt; the Anyone reader is also refused once the
        // picture at that full address is no longer public.
        const auto reader = UploadNames::readerOf(connection, *imageId, stem.substr(dash + 1));
        if (!reader || (*reader == UploadReader::Anyone && !UploadNames::isPublic(connection, *imageId, address)))
            return std::nullopt;
        return stored;
    });
    if (!image)
        return std::nullopt;
    WebResource resource;
    resource.bytes = std::move(image->bytes);
    resource.contentType = image->format == ImageFormat::Png ? "image/png" : "image/jpeg";
    // An upload is never changed, so its id is its tag.
    resource.entityTag = "\"upload-" + std::to_string(*imageId) + "\"";
    return WebResponse::of(request, resource);
}

std::optional<HttpResponse> StoredResources::trackingHit(
    const HttpRequest& request, std::string_view path, const std::string& clientAddress) const
{
    // For "jump/17" the slash is at 4, the kind is "jump" and the task is 17.
    auto slash = path.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    auto kind = TrackingLog::kindNamed(path.substr(0, slash));
    auto taskId = WebSite::positiveNumber(path.substr(slash + 1));
    // Only reads and POST count; any other method, unknown kind or non-positive task falls
    // through.
    if (!kind || !taskId || !(WebSite::isRead(request) || request.method() == http::verb::post))
        return std::nullopt;
    // One reading of the clock serves the quota, the row's time and the prune bound.
    auto now = m_context.now();
    // HEAD only asks about the page; it is no hit.
    const bool hit = request.method() != http::verb::head;
    // The quota is asked before the database, so a refused hit writes nothing; with no user, the
    // address's minute quota and then its group's share of the second both apply.
    if (hit && !m_context.takeAnonymousWrite(*m_context.trackingHits, clientAddress, std::nullopt, now))
        return tooManyHits(request);
    // A HEAD only asks whether the task is tracked; a hit's own record call decides whether the
    // task is known.
    bool known = !hit
        ? m_context.database->read([&](SQLite::Database& connection) { return TrackingLog::isTracked(connection, *taskId); })
        : m_context.database->write([&](SQLite::Database& connection) {
              // With the default of 30 days, rows before now minus 2,592,000 seconds may be
              // pruned.
              return TrackingLog::record(connection, *kind, *taskId, now, m_context.config.reportsKeptSince(now));
          });
    // An unknown task gives nothing, even though its hit has already used one unit of the quota.
    if (!known)
        return std::nullopt;
    WebResource resource;
    resource.bytes = trackingPage();
    resource.contentType = WebSite::kHtmlType;
    return WebResponse::of(request, resource);
}

HttpResponse StoredResources::storeLookup(const HttpRequest& request, const RequestTarget& target) const
{
    // A missing id becomes empty, which the query's store_id <> '' condition can never match, so
    // the answer is resultCount 0.
    auto itemId = target.parameter("id").value_or("");
    auto results = m_context.database->read([&](SQLite::Database& connection) {
        SQLite::Statement query(connection,
            "SELECT title, icon_url, url_scheme FROM tasks WHERE store_id = ? AND store_id <> '' ORDER BY id LIMIT 1");
        query.bind(1, itemId);
        auto found = nlohmann::json::array();
        while (query.executeStep()) {
            auto scheme = query.getColumn(2).getString();
            auto schemes = nlohmann::json::array();
            if (!scheme.empty())
                schemes.push_back(scheme.substr(0, scheme.find(':')));
            found.push_back({ { "trackId", itemId }, { "trackName", query.getColumn(0).getString() },
                { "artworkUrl100", m_context.site.absolute(query.getColumn(1).getString()) }, { "urlSchemes", schemes } });
        }
        return found;
    });
    WebResource resource;
    // The replace handler puts U+FFFD in place of invalid UTF-8 from the database instead of
    // throwing, and non-ASCII text stays unescaped.
    resource.bytes = nlohmann::json { { "resultCount", results.size() }, { "results", results } }.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    resource.contentType = kJsonType;
    return WebResponse::of(request, resource);
}

}
