/*
 * Builds the answer to a read of a file or page: headers from the resource's validator, then
 * either a 304 when the request's conditions show the client's copy is current, or the body. of()
 * asks isNotModified() first, and its result chooses both the status and whether content headers
 * and a body follow. The helpers in the unnamed namespace do the If-None-Match list matching.
 */
#include "http/WebResponse.h"

#include "http/HttpDate.h"

#include <boost/beast/http/field.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <boost/beast/http/verb.hpp>

#include <string_view>

namespace service {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// Sent for resources without an entity tag, which a client could never revalidate.
constexpr const char* kNotStored = "no-store";
// Pictures and pages change only when the operator replaces them; a client
// may use its copy for a minute before it asks again with its validator.
constexpr const char* kRevalidatedSoon = "public, max-age=60";

std::string_view viewOf(beast::string_view text)
{
    return { text.data(), text.size() };
}

// Drops the weak marker so that W/"x" and "x" compare equal; namesTag applies it to both sides.
std::string_view withoutWeakPrefix(std::string_view tag)
{
    return tag.starts_with("W/") ? tag.substr(2) : tag;
}

// If-None-Match compares weakly: W/"x" matches "x".
bool namesTag(std::string_view header, std::string_view entityTag)
{
    // Walks the comma-separated list one item at a time, trimming spaces and tabs. For the header
    // ` W/"a" , "b"` and the tag "b", the first item fails and the second matches.
    while (!header.empty()) {
        auto comma = header.find(',');
        auto item = header.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (item == "*" || withoutWeakPrefix(item) == withoutWeakPrefix(entityTag))
            return true;
        if (comma == std::string_view::npos)
            break;
        header.remove_prefix(comma + 1);
    }
    return false;
}

}

bool WebResponse::isNotModified(const HttpRequest& request, const WebResource& resource)
{
    // Without a tag there is no validator, so every request gets the full answer.
    if (resource.entityTag.empty())
        return false;
    auto noneMatch = request.find(http::field::if_none_match);
    // When If-None-Match is present it alone decides; If-Modified-Since is read only when it is
    // absent.
    if (noneMatch != request.end())
        return namesTag(viewOf(noneMatch->value()), resource.entityTag);
    auto modifiedSince = request.find(http::field::if_modified_since);
    if (modifiedSince == request.end() || !resource.modifiedSeconds)
        return false;
    auto since = HttpDate::parse(viewOf(modifiedSince->value()));
    // A file changed at second 1000 is current for an If-Modified-Since of 1000 or later; an
    // unparsable date gives 200.
    return since && *resource.modifiedSeconds <= *since;
}

HttpResponse WebResponse::of(const HttpRequest& request, const WebResource& resource)
{
    bool notModified = isNotModified(request, resource);
    HttpResponse response { notModified ? http::status::not_modified : http::status::ok, request.version() };
    if (resource.entityTag.empty()) {
        response.set(http::field::cache_control, kNotStored);
    } else {
        response.set(http::field::etag, resource.entityTag);
        response.set(http::field::cache_control, kRevalidatedSoon);
    }
    if (resource.modifiedSeconds)
        response.set(http::field::last_modified, HttpDate::format(*resource.modifiedSeconds));
    response.keep_alive(request.keep_alive());
    // A 304 keeps the validator and cache headers but carries no content type or body.
    if (notModified)
        return response;
    response.set(http::field::content_type, resource.contentType);
    response.set("X-Content-Type-Options", "nosniff");
    response.body() = resource.bytes;
    // Content-Length is set from the full body before HEAD drops it, so HEAD reports the size that
    // GET would send.
    response.prepare_payload();
    if (request.method() == http::verb::head)
        response.body().clear();
    return response;
}

}
