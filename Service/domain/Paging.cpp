#include "domain/Paging.h"

#include <algorithm>

namespace service {

std::int64_t Paging::pageCount(std::int64_t total, std::int64_t perPage)
{
    return std::max<std::int64_t>(1, (total + perPage - 1) / perPage);
}

std::int64_t Paging::offsetOf(std::int64_t page, std::int64_t perPage)
{
    return (std::max<std::int64_t>(page, 1) - 1) * perPage;
}

}
