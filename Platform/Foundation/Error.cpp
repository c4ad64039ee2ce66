/*
 * Stores the three parts as given; equality ignores the description.
 */
#include "Foundation/Error.h"

#include <utility>

namespace kit {

Error::Error(std::string domain, int code, std::string localizedDescription)
    : domain_(std::move(domain))
    , code_(code)
    , localizedDescription_(std::move(localizedDescription))
{
}

}
