/*
 * Builds a request address by appending the module, the method and fixed query parameters to the
 * configured service base address.
 */
#include "Application/ServiceAddress.h"

#include "Application/AppConfig.h"

std::string ServiceAddress::forModule(const std::string& module, const std::string& method)
{
    return AppConfig::serviceBaseURL() + "?d=api2&c=" + module + "&m=" + method + "&IOS=ios";
}
