#include "WebService.h"

#include "domain/UploadNames.h"
#include "modules/Modules.h"

#include <utility>

namespace service {

WebService::WebService(std::shared_ptr<Database> database, ServiceConfig config)
    : m_context { std::move(database), std::move(config), SiteAddress() }
    , m_resources(m_context)
    , m_site(m_context.config.pictureDirectory, m_context.config.pageDirectory,
          [this](const HttpRequest& request, const RequestTarget& target, const std::string& clientAddress) {
              return m_resources.respond(request, target, clientAddress);
          })
    , m_server(m_context.config, m_site)
    , m_handlers(m_server.dispatcher(), m_context)
{
    Modules::registerAll(m_handlers);
    m_context.database->write([](SQLite::Database& connection) { UploadNames::ensureKey(connection); });
}

WebService::~WebService()
{
    stop();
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
