/*
 * Builds the client's prize dictionary; "Limit" and "Perman" both carry the per-user limit.
 */
#include "domain/Prize.h"

namespace service {

nlohmann::json Prize::toReply() const
{
    return {
        { "AwardId", id },
        { "Name", name },
        { "Img", imageUrl },
        { "NeedBean", price },
        { "Stock", stock },
        { "Type", static_cast<int>(kind) },
        { "Limit", perUserLimit },
        { "Perman", perUserLimit },
        { "Detail", detail },
        { "Introduce", introduce },
    };
}

}
