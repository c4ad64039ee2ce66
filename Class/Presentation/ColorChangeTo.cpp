/*
 * Passes the colour straight to the platform's one-pixel colour image factory.
 */
#include "Presentation/ColorChangeTo.h"

std::shared_ptr<const kit::Image> ColorChangeTo::createImageWithColor(kit::Color color)
{
    return kit::Image::withColor(color);
}
