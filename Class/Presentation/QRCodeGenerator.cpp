/*
 * Encodes the text at quartile correction and builds one path with a square for each dark module,
 * shifted by the quiet zone. It fills that path black into a bitmap of the requested side and
 * scale, and returns null when the size is too small or the text cannot be encoded.
 */
#include "Presentation/QRCodeGenerator.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Path.h"
#include "Graphics/QRCode.h"

namespace {

constexpr double kMinimumImageSizePoints = 1;

}

std::shared_ptr<const kit::Image> QRCodeGenerator::qrImageForString(const std::string& text, double imageSize,
                                                                    double scale)
{
    // The test is negated so that a NaN size is refused as well.
    if (!(imageSize >= kMinimumImageSizePoints)) {
        return nullptr;
    }
    const auto code = kit::QRCode::encode(text, kit::QRErrorCorrection::Quartile);
    if (!code) {
        return nullptr;
    }
    // Example: a 25-module symbol at 186 points gives 186 / (25 + 6) = 6 points per module, so the
    // symbol starts 18 points in from each edge.
    const double moduleSide = imageSize / (code->width() + 2 * kQuietZoneModules);
    // One path filled once, so that neighbouring modules join without the
    // faint seams that separately smoothed squares would leave between them.
    kit::Path modules;
    for (int row = 0; row < code->width(); ++row) {
        for (int column = 0; column < code->width(); ++column) {
            if (code->isDark(row, column)) {
                modules.addRect({(column + kQuietZoneModules) * moduleSide, (row + kQuietZoneModules) * moduleSide,
                                 moduleSide, moduleSide});
            }
        }
    }
    // Only the dark path is filled; the rest of the bitmap is left as the context starts it.
    kit::BitmapContext context({imageSize, imageSize}, scale);
    context.fillPath(modules, kit::Color::black());
    return context.makeImage();
}
