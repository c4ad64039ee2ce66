/*
 * Reads one platform task from its dictionary: "Glod" as text, and "IsShare" and "ShareId" as
 * integers.
 */
#include "ActivityCentre/ShareItem.h"

#include "Wire/ServiceReply.h"

ShareItem ShareItem::initWithShareItem(const kit::Value& dictionary)
{
    ShareItem item;
    item.gold_ = ServiceReply::text(dictionary["Glod"]);
    item.isShared_ = dictionary["IsShare"].intValue();
    item.itemId_ = dictionary["ShareId"].intValue();
    return item;
}
