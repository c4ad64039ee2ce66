#pragma once

// The addresses of the service's web site that are answered from the
// database (the site's files are WebSite's):
//
//   /uploads/<name>.png|.jpg  a picture a client uploaded, by a name that
//                             cannot be guessed (see UploadNames) and its
//                             format: to anyone while the picture is public,
//                             at its owner's name always
//   /track/jump/<task>        the tracking addresses of the demo's tasks; a hit
//   /track/verify/<task>      (GET or POST, as the client posts to them) is
//                             recorded and answered with a short page; a
//                             client address past its hits of the minute,
//                             or past its group's share of the second,
//                             gets 429 and its hit is not recorded
//   /store/lookup?id=<item>   the store's catalogue for the desktop's store
//                             sheet: the task application with that store id,
//                             as {"resultCount":n,"results":[{"trackId",
//                             "trackName","artworkUrl100","urlSchemes"}]}
//
// Anything else gives nothing. Safe to use from the server's worker threads.

#include "http/Connection.h"
#include "http/RequestTarget.h"
#include "modules/ServiceContext.h"

#include <optional>
#include <string>
#include <string_view>

namespace service {

class StoredResources {
public:
    static constexpr std::string_view kTrackingPrefix = "/track/";
    static constexpr std::string_view kStoreLookupPath = "/store/lookup";

    // `context` must outlive it.
    explicit StoredResources(const ServiceContext& context);

    // The target's path is read as it came, not yet decoded.
    std::optional<HttpResponse> respond(
        const HttpRequest& request, const RequestTarget& target, const std::string& clientAddress) const;

private:
    std::optional<HttpResponse> upload(const HttpRequest& request, std::string_view name) const;
    std::optional<HttpResponse> trackingHit(
        const HttpRequest& request, std::string_view path, const std::string& clientAddress) const;
    HttpResponse storeLookup(const HttpRequest& request, const RequestTarget& target) const;

    const ServiceContext& m_context;
};

}
