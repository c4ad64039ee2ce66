#include "http/Dispatcher.h"

#include "domain/SessionStore.h"
#include "store/UploadRefused.h"

#include <cstdio>
#include <exception>

namespace service {

void Dispatcher::add(const std::string& module, const std::string& method, SessionPolicy policy, Handler handler)
{
    m_routes[{ module, method }] = Route { policy, std::move(handler), nullptr };
}

void Dispatcher::addRead(const std::string& module, const std::string& method, SessionPolicy policy, ReadHandler handler)
{
    m_routes[{ module, method }] = Route { policy, nullptr, std::move(handler) };
}

std::optional<ErrorCode> Dispatcher::checkSession(
    const Route& route, Request& request, ServiceContext& context, SQLite::Database& connection)
{
    auto resolved = SessionStore::resolve(connection, request.params().textOrEmpty("sid"), context.now());
    if (auto* session = std::get_if<Session>(&resolved))
        request.session = *session;
    else if (route.policy == SessionPolicy::Required)
        return std::get<ErrorCode>(resolved);
    return std::nullopt;
}

void Dispatcher::limitText(const std::string& module, const std::string& method, const std::string& key, std::size_t mostBytes)
{
    m_textLimits[{ module, method }].emplace_back(key, mostBytes);
}

bool Dispatcher::knowsModule(const std::string& module) const
{
    auto candidate = m_routes.lower_bound({ module, std::string() });
    return candidate != m_routes.end() && candidate->first.first == module;
}

Reply Dispatcher::dispatch(Request& request, ServiceContext& context, const Admission& admit) const
{
    auto route = m_routes.find({ request.module, request.method });
    if (route == m_routes.end())
        return Reply::failure(knowsModule(request.module) ? ErrorCode::UnknownMethod : ErrorCode::UnknownModule);
    if (auto limits = m_textLimits.find({ request.module, request.method }); limits != m_textLimits.end()) {
        for (const auto& [key, mostBytes] : limits->second) {
            if (request.params().text(key).value_or("").size() > mostBytes)
                return Reply::failure(ErrorCode::MalformedRequest);
        }
    }

    try {
        const auto& found = route->second;
        if (found.readHandler) {
            return context.database->read([&](SQLite::Database& connection) {
                if (auto refusal = checkSession(found, request, context, connection))
                    return Reply::failure(*refusal);
                if (auto refusal = admit ? admit(request) : std::nullopt)
                    return Reply::failure(*refusal);
                return found.readHandler(request, context, connection);
            });
        }
        auto refusal = context.database->read(
            [&](SQLite::Database& connection) { return checkSession(found, request, context, connection); });
        if (!refusal && admit)
            refusal = admit(request);
        if (refusal)
            return Reply::failure(*refusal);
        return found.handler(request, context);
    } catch (const UploadRefused& refusal) {
        return Reply::failure(refusal.code());
    } catch (const std::exception& error) {
        // The message names the failing statement or step, never a request's values.
        std::fprintf(stderr, "marvik-service: %s/%s failed: %s\n", request.module.c_str(), request.method.c_str(), error.what());
        return Reply::failure(ErrorCode::InternalError);
    }
}

}
