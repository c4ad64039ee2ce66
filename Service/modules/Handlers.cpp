/*
 * Wraps each module handler in a route that the dispatcher runs. A route checks the session in one
 * read transaction, then builds the Request. For an upload it first runs the method's check,
 * unless the request token was already answered, then judges every picture header, then decodes.
 * Decoded pictures that end refused are charged to the user's daily quota in their own write
 * transaction. A read handler instead runs in the same read as its session check and never decodes
 * pictures. A thrown UploadRefused becomes a failure reply.
 */
#include "modules/Handlers.h"

#include "domain/SessionStore.h"
#include "modules/RefusalCodes.h"
#include "modules/RequestTokens.h"
#include "store/ImageStore.h"
#include "store/PictureIntake.h"
#include "store/UploadRefused.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace service {

namespace {

// Every picture's header is judged before any picture is decoded.
std::variant<std::vector<PictureHeader>, Refusal> admitAll(
    const std::vector<ArrivedPicture>& pictures, PictureBudget budget, const PictureRule& rule)
{
    // Headers are collected in picture order, so `headers[i]` belongs to `pictures[i]` in
    // decodeAll. The first refused header stops the loop.
    std::vector<PictureHeader> headers;
    for (const auto& picture : pictures) {
        const auto admitted = PictureIntake::admit(picture.bytes, budget, rule);
        if (const auto* refusal = std::get_if<Refusal>(&admitted))
            return *refusal;
        headers.push_back(std::get<PictureHeader>(admitted));
    }
    return headers;
}

// The pictures decoded go into the request's images until one is refused.
std::optional<Refusal> decodeAll(
    const std::vector<ArrivedPicture>& pictures, const std::vector<PictureHeader>& headers, Request& request)
{
    // On refusal, `images` keeps the pictures decoded before the refused one.
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        auto accepted = PictureIntake::accept(pictures[index].index, pictures[index].bytes, headers[index]);
        if (const auto* refusal = std::get_if<Refusal>(&accepted))
            return *refusal;
        request.images.push_back(std::move(std::get<UploadedImage>(accepted)));
    }
    return std::nullopt;
}

template<typename Run>
Reply answeringRefusals(const Run& run)
{
    // Only UploadRefused is caught; any other exception leaves the route.
    try {
        return run();
    } catch (const UploadRefused& refused) {
        return RefusalCodes::reply(refused.refusal());
    }
}

}

Handlers::Handlers(Dispatcher& dispatcher, ServiceContext& context)
    : m_dispatcher(dispatcher)
    , m_context(context)
{
}

std::variant<std::optional<Session>, ErrorCode> Handlers::checkSession(
    SessionPolicy policy, const ApiRequest& call, SQLite::Database& connection) const
{
    // A missing "sid" is read as empty and resolved like any other.
    auto resolved = SessionStore::resolve(connection, call.params().textOrEmpty("sid"), m_context.now());
    if (auto* session = std::get_if<Session>(&resolved))
        return std::optional<Session>(*session);
    // Under Optional, an invalid or expired sid is not refused; the handler runs without a
    // session.
    if (policy == SessionPolicy::Required)
        return RefusalCodes::codeOf(std::get<Refusal>(resolved));
    return std::optional<Session>();
}

std::variant<Request, ErrorCode> Handlers::admitted(
    ApiRequest& call, const Admission& admit, std::optional<Session> session, const Upload* upload) const
{
    // An empty admission refuses nothing.
    if (auto refusal = admit ? admit(call) : std::nullopt)
        return *refusal;
    Request request;
    // Copies the ApiRequest part of the call into the Request; `images` starts empty.
    static_cast<ApiRequest&>(request) = call;
    request.session = std::move(session);
    if (call.body.pictures.empty())
        return request;
    // Pictures need a session even under SessionPolicy::Optional.
    if (!request.session)
        return ErrorCode::SessionInvalid;
    // Without an upload description the request passes with `images` empty, so none of its
    // pictures is decoded.
    if (!upload)
        return request;
    if (auto refusal = checkBeforeDecoding(upload->check, request))
        return *refusal;
    // Header rules apply even to a repeat of an answered token, since the token check above only
    // skips `upload->check`.
    const auto headers = admitAll(call.body.pictures, m_context.config.pictureBudget, upload->pictures);
    if (const auto* refusal = std::get_if<Refusal>(&headers))
        return RefusalCodes::codeOf(*refusal);
    if (auto refusal = decodeAll(call.body.pictures, std::get<std::vector<PictureHeader>>(headers), request)) {
        // The picture refused was decoded too.
        takePlacesOfRefused(request, request.images.size() + 1);
        return RefusalCodes::codeOf(*refusal);
    }
    return request;
}

void Handlers::takePlacesOfRefused(const Request& request, std::size_t pictures) const
{
    // Its own write transaction, separate from any the handler ran, so the places are taken even
    // though the request fails.
    m_context.database->write([&](SQLite::Database& connection) {
        ImageStore::takePlacesOfRefused(connection, request.session->userId, static_cast<std::int64_t>(pictures), m_context.now());
    });
}

std::optional<ErrorCode> Handlers::checkBeforeDecoding(const UploadCheck& check, const Request& request) const
{
    return m_context.database->read([&](SQLite::Database& connection) -> std::optional<ErrorCode> {
        // A repeat of an answered token skips the check, so it is not refused by limits, such as
        // the text rate, that its first run used up.
        if (RequestTokens::answered(connection, request, m_context.now()))
            return std::nullopt;
        return check(request, m_context, connection);
    });
}

std::variant<Request, ErrorCode> Handlers::admitted(
    SessionPolicy policy, ApiRequest& call, const Admission& admit, SQLite::Database& connection) const
{
    auto session = checkSession(policy, call, connection);
    if (const auto* refusal = std::get_if<ErrorCode>(&session))
        return *refusal;
    // Passes no upload, so pictures sent to a read handler are never decoded.
    return admitted(call, admit, std::get<std::optional<Session>>(std::move(session)), nullptr);
}

Route Handlers::route(SessionPolicy policy, Handler handler, std::optional<Upload> upload)
{
    return [this, policy, handler = std::move(handler), upload = std::move(upload)](ApiRequest& call, const Admission& admit) {
        // The session is checked in a read of its own, separate from the handler's transactions.
        auto session = m_context.database->read(
            [&](SQLite::Database& connection) { return checkSession(policy, call, connection); });
        if (const auto* refusal = std::get_if<ErrorCode>(&session))
            return Reply::failure(*refusal);
        auto request = admitted(call, admit, std::get<std::optional<Session>>(std::move(session)), upload ? &*upload : nullptr);
        if (const auto* refusal = std::get_if<ErrorCode>(&request))
            return Reply::failure(*refusal);
        const auto& admittedRequest = std::get<Request>(request);
        auto reply = answeringRefusals([&] { return handler(admittedRequest, m_context); });
        // Any failure from a handler that received decoded pictures charges them all, including a
        // failure from a caught UploadRefused.
        if (!reply.succeeded() && !admittedRequest.images.empty())
            takePlacesOfRefused(admittedRequest, admittedRequest.images.size());
        return reply;
    };
}

void Handlers::add(const std::string& module, const std::string& method, SessionPolicy policy, Handler handler)
{
    // Registered with no upload, so this method's pictures are never decoded.
    m_dispatcher.add(module, method, route(policy, std::move(handler), std::nullopt));
}

void Handlers::addUpload(const std::string& module, const std::string& method, Upload upload, Handler handler)
{
    // Uploads always require a session.
    m_dispatcher.add(module, method, route(SessionPolicy::Required, std::move(handler), std::move(upload)));
}

void Handlers::addRead(const std::string& module, const std::string& method, SessionPolicy policy, ReadHandler handler)
{
    m_dispatcher.add(module, method, [this, policy, handler = std::move(handler)](ApiRequest& call, const Admission& admit) {
        // The session check, admission and handler share this one read and its connection.
        return m_context.database->read([&](SQLite::Database& connection) {
            auto request = admitted(policy, call, admit, connection);
            if (const auto* refusal = std::get_if<ErrorCode>(&request))
                return Reply::failure(*refusal);
            return answeringRefusals([&] { return handler(std::get<Request>(request), m_context, connection); });
        });
    });
}

void Handlers::limitText(const std::string& module, const std::string& method, const std::string& key, std::size_t mostBytes)
{
    // Forwards the limit on the text under `key` for this method to the dispatcher.
    m_dispatcher.limitText(module, method, key, mostBytes);
}

}
