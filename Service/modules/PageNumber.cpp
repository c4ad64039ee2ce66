/*
 * Checks PageNum only from below; each list checks the top itself, since only the list knows its
 * page count.
 */
#include "modules/PageNumber.h"

namespace service {

namespace {

constexpr const char* kPageKey = "PageNum";

}

std::variant<std::int64_t, ErrorCode> PageNumber::read(const Params& params)
{
    const auto page = params.integer(kPageKey);
    if (!page)
        return ErrorCode::MissingParameter;
    if (*page < 1)
        return ErrorCode::PageOutOfRange;
    return *page;
}

}
