#pragma once

#include "Graphics/Image.h"

#include <memory>
#include <string>

// Draws a link as a QR code picture for the invitation screen and its QR
// panel. The code is the smallest symbol that holds the link's UTF-8 bytes at
// error-correction level Q, letters in their case. The picture is square,
// imageSize points a side, made at the scale of the screen it is shown on so
// that a frame copies its pixels without stretching them; transparent, with
// every dark module a black square: the module side is imageSize / (modules
// per side + 6), not rounded to whole pixels, which leaves a quiet zone of
// three modules all round. Safe to call from any thread.
class QRCodeGenerator {
public:
    // Modules of light margin on each side of the symbol.
    static constexpr int kQuietZoneModules = 3;

    // Nothing for an empty link, a link that does not fit in a QR code, or a
    // size of less than one point.
    static std::shared_ptr<const kit::Image> qrImageForString(const std::string& text, double imageSize,
                                                              double scale);
};
