/*
 * Appends the module and method query to AppConfig's base address for each request.
 */
#include "Base/ServiceAddress.h"

#include "Base/AppConfig.h"

std::string ServiceAddress::forModule(const std::string& module, const std::string& method)
{
    return AppConfig::serviceBaseURL() + "?d=api2&c=" + module + "&m=" + method + "&IOS=ios";
}
