#pragma once

#include <optional>
#include <string_view>
#include <vector>

// A QR code symbol: the square of dark and light modules that encodes a
// text, made by libqrencode. encode() picks the smallest version that holds
// the text at the asked error-correction level, lets the encoder split the
// text into numeric, alphanumeric and 8-bit segments (never Kanji), and keeps
// the case of letters, so a link reads back exactly as it was given.
//
// The symbol is only the modules: the quiet zone around it and the drawing
// are the caller's. A QRCode is an immutable value; encoding may run on any
// thread.
namespace kit {

// How much of the symbol may be damaged and still read: about 7 %, 15 %,
// 25 % and 30 %.
enum class QRErrorCorrection { Low, Medium, Quartile, High };

class QRCode {
public:
    static constexpr int kMinimumVersion = 1;
    static constexpr int kMaximumVersion = 40;

    // The text's UTF-8 bytes as a symbol; nothing for an empty text, a text
    // with a NUL byte (the encoder reads texts up to their first NUL, which
    // would cut it short) and a text too long for the largest version.
    static std::optional<QRCode> encode(std::string_view text, QRErrorCorrection level);

    int version() const { return version_; }
    QRErrorCorrection errorCorrection() const { return level_; }
    // Modules per side: 17 + 4 × version.
    int width() const { return width_; }
    // Whether the module at (row, column) is dark; row 0 is the top.
    // Outside the symbol every module is light.
    bool isDark(int row, int column) const;

private:
    QRCode(int version, QRErrorCorrection level, int width, std::vector<bool> modules);

    int version_;
    QRErrorCorrection level_;
    int width_;
    std::vector<bool> modules_;
};

}
