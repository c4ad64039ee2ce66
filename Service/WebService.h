#pragma once

// The running web service, wired together: the HTTP front (Server) with its
// web site and the users its uploads come from, the modules' handlers on its
// dispatcher, the addresses the site
// answers from the database (StoredResources), and the context every
// handler works with, whose site address is set once the server listens.
// Start it once; stop() (or the destructor) ends serving and waits for
// running handlers before anything they use goes away.

#include "http/Server.h"
#include "http/WebSite.h"
#include "modules/Handlers.h"
#include "modules/ServiceConfig.h"
#include "modules/ServiceContext.h"
#include "modules/StoredResources.h"
#include "store/Database.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace service {

class WebService {
public:
    // Registers every module's handlers and makes the upload names' key
    // when the database has none.
    WebService(std::shared_ptr<Database> database, ServiceConfig config);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Extra handlers may be added before start().
    Handlers& handlers() { return m_handlers; }

    // Throws std::runtime_error when the address cannot be bound or the
    // service has been started before.
    void start(int port, const std::string& host = Server::kDefaultHost);
    int port() const { return m_server.port(); }
    std::size_t bodyBytesInFlight() const { return m_server.bodyBytesInFlight(); }
    std::size_t connectionsWaitingOnClients() const { return m_server.connectionsWaitingOnClients(); }
    void stop();

private:
    // Who sent an upload, for its turn on the picture threads: the user of
    // the session it names, if it is valid.
    std::optional<std::string> uploaderOf(const Params& params) const;

    ServiceContext m_context;
    StoredResources m_resources;
    WebSite m_site;
    Server m_server;
    Handlers m_handlers;
};

}
