/*
 * Builds the running service from a database and a configuration, and starts and stops its server.
 * Members are built in declaration order, so each takes those above it: context, resources, site,
 * server, then handlers, whose lambdas call back into this object.
 */
#include "WebService.h"

#include "domain/SessionStore.h"
#include "domain/UploadNames.h"
#include "modules/Modules.h"

#include <string>
#include <utility>
#include <variant>

namespace service {

WebService::WebService(std::shared_ptr<Database> database, ServiceConfig config)
    : m_context { std::move(database), std::move(config), SiteAddress() }
    , m_resources(m_context)
    , m_site(m_context.config.pictureDirectory, m_context.config.pageDirectory,
          [this](const HttpRequest& request, const RequestTarget& target, const std::string& clientAddress) {
              return m_resources.respond(request, target, clientAddress);
          })
    , m_server(m_context.config, m_site,
          [this](const Params& params) { return uploaderOf(params); })
    , m_handlers(m_server.dispatcher(), m_context)
{
    Modules::registerAll(m_handlers);
    m_context.database->write([](SQLite::Database& connection) { UploadNames::ensureKey(connection); });
}

WebService::~WebService()
{
    // Stopping in the body, before any member is destroyed, lets running handlers finish while the
    // database and context still exist.
    stop();
}

std::optional<std::string> WebService::uploaderOf(const Params& params) const
{
    auto resolved = m_context.database->read([&](SQLite::Database& connection) {
        return SessionStore::resolve(connection, params.textOrEmpty("sid"), m_context.now());
    });
    // A result other than a Session names no uploader.
    if (const auto* session = std::get_if<Session>(&resolved))
        return "user " + std::to_string(session->userId);
    return std::nullopt;
}

void WebService::start(int port, const std::string& host)
{
    m_server.start(port, host, [this](const SiteAddress& site) { m_context.site = site; });
}

void WebService::stop()
{
    m_server.stop();
}

}
