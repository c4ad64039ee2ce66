/*
 * Formats an index path as its section and row joined by a dot.
 */
#include "UI/IndexPath.h"

namespace kit {

std::string IndexPath::description() const
{
    return std::to_string(section_) + "." + std::to_string(row_);
}

}
