/*
 * Keeps the routes and the per-method text limits in maps keyed by the (module, method) pair.
 * dispatch looks up the request's pair and refuses a text that is too long. It then calls the
 * route with the admission, turning any std::exception the route throws into an InternalError
 * reply.
 */
#include "http/Dispatcher.h"

#include <cstdio>
#include <exception>

namespace service {

void Dispatcher::add(const std::string& module, const std::string& method, Route route)
{
    // Adding the same module and method again replaces the earlier route.
    m_routes[{ module, method }] = std::move(route);
}

void Dispatcher::limitText(const std::string& module, const std::string& method, const std::string& key, std::size_t mostBytes)
{
    // Limits accumulate, so a key limited twice is checked against both entries and the smaller
    // one decides.
    m_textLimits[{ module, method }].emplace_back(key, mostBytes);
}

bool Dispatcher::knowsModule(const std::string& module) const
{
    // Pairs sort by module first and an empty method sorts before any other, so lower_bound lands
    // on the module's first route when it has one.
    auto candidate = m_routes.lower_bound({ module, std::string() });
    return candidate != m_routes.end() && candidate->first.first == module;
}

Reply Dispatcher::dispatch(ApiRequest& request, const Admission& admit) const
{
    auto route = m_routes.find({ request.module, request.method });
    if (route == m_routes.end())
        return Reply::failure(knowsModule(request.module) ? ErrorCode::UnknownMethod : ErrorCode::UnknownModule);
    if (auto limits = m_textLimits.find({ request.module, request.method }); limits != m_textLimits.end()) {
        for (const auto& [key, mostBytes] : limits->second) {
            // A missing key reads as empty, so it passes any limit.
            if (request.params().text(key).value_or("").size() > mostBytes)
                return Reply::failure(ErrorCode::MalformedRequest);
        }
    }
    try {
        return route->second(request, admit);
    } catch (const std::exception& error) {
        // The message names the failing statement or step, never a request's values.
        std::fprintf(stderr, "marvik-service: %s/%s failed: %s\n", request.module.c_str(), request.method.c_str(), error.what());
        return Reply::failure(ErrorCode::InternalError);
    }
}

}
