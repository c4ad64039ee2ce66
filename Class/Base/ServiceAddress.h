#pragma once

#include <string>

// The address of one method of the web service: the base address from
// AppConfig followed by the module and method in the query, the same form for
// every request of the application, uploads included.
class ServiceAddress {
public:
    static std::string forModule(const std::string& module, const std::string& method);
};
