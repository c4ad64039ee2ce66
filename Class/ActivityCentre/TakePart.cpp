/*
 * Builds the daily-activity value; the text arguments are taken by value and moved into the
 * fields.
 */
#include "ActivityCentre/TakePart.h"

#include <utility>

TakePart::TakePart(int takePartId, std::string title, std::string image, int commentCount)
    : takePart_id_(takePartId),
      takePart_title_(std::move(title)),
      takePart_image_(std::move(image)),
      takePart_commentCount_(commentCount)
{
}
