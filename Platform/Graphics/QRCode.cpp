/*
 * Wraps libqrencode. encode refuses text the encoder could not read whole and copies the rest into
 * a NUL-terminated string. It has the encoder pick the version, in 8-bit mode with case kept, and
 * copies each module's dark bit into a row-major vector<bool>. The encoder's symbol is freed as
 * soon as that copy is made. isDark then reads that vector, answering light for any position
 * outside the square.
 */
#include "Graphics/QRCode.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace kit {

namespace {

// The encoder picks the version itself when asked for version 0.
constexpr int kSmallestFittingVersion = 0;
// A nonzero flag keeps letters' case instead of upper-casing them.
constexpr int kCaseSensitive = 1;
// The low bit of each module byte is dark; the others describe its role.
constexpr unsigned char kDarkModuleBit = 0x01;

QRecLevel encoderLevel(QRErrorCorrection level)
{
    switch (level) {
    case QRErrorCorrection::Low:
        return QR_ECLEVEL_L;
    case QRErrorCorrection::Medium:
        return QR_ECLEVEL_M;
    case QRErrorCorrection::Quartile:
        return QR_ECLEVEL_Q;
    case QRErrorCorrection::High:
        return QR_ECLEVEL_H;
    }
    // This return is only reached for a value outside the four enumerators, which falls back to
    // Low.
    return QR_ECLEVEL_L;
}

struct SymbolDeleter {
    void operator()(QRcode* symbol) const { QRcode_free(symbol); }
};

}

std::optional<QRCode> QRCode::encode(std::string_view text, QRErrorCorrection level)
{
    // A NUL byte is refused because the encoder reads c_str() only up to the first NUL.
    if (text.empty() || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string terminated(text);
    const std::unique_ptr<QRcode, SymbolDeleter> symbol(
        QRcode_encodeString(terminated.c_str(), kSmallestFittingVersion, encoderLevel(level), QR_MODE_8,
                            kCaseSensitive));
    // The encoder returns null when it cannot encode the text, such as when it is too long for any
    // version at this level.
    if (!symbol) {
        return std::nullopt;
    }
    const int width = symbol->width;
    // The modules hold width × width entries in rows; version 1 has width 21, so 441 modules.
    std::vector<bool> modules(std::size_t(width) * std::size_t(width));
    for (std::size_t i = 0; i < modules.size(); ++i) {
        modules[i] = (symbol->data[i] & kDarkModuleBit) != 0;
    }
    return QRCode(symbol->version, level, width, std::move(modules));
}

QRCode::QRCode(int version, QRErrorCorrection level, int width, std::vector<bool> modules)
    : version_(version), level_(level), width_(width), modules_(std::move(modules))
{
}

bool QRCode::isDark(int row, int column) const
{
    if (row < 0 || column < 0 || row >= width_ || column >= width_) {
        return false;
    }
    // Row-major index: with width 21, (2, 3) is entry 2 × 21 + 3 = 45.
    return modules_[std::size_t(row) * std::size_t(width_) + std::size_t(column)];
}

}
