#pragma once

// A JPEG's markers walked in order without decoding anything: each marker
// with its segment's data, from the start of the picture up to its end
// marker (EOI), the coded data after each start of scan (SOS) passed over
// up to the next marker. What a picture's header tells (its frame's size,
// the number of its scans) is read from here before any pixel is decoded.
// The walk is strict: bytes between segments that are not a marker, a
// segment that runs past the end, a second start of image, or bytes that
// end before the end marker stop it without its end (ended() stays false).

#include "store/DecodedPicture.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace service {

struct JpegSegment {
    unsigned char marker = 0;
    // The segment's data after its length; empty for a marker without one.
    std::string_view data;
};

class JpegMarkers {
public:
    static constexpr unsigned char kStartOfScan = 0xDA;

    // `bytes` begins with the start of image (FF D8).
    explicit JpegMarkers(std::string_view bytes);

    // The next marker, or nothing at the picture's end or where the walk stops.
    std::optional<JpegSegment> next();
    bool ended() const { return m_ended; }

    // The start-of-frame markers C0 to CF, less C4 (Huffman tables), C8
    // (reserved) and CC (arithmetic coding conditions).
    static bool isStartOfFrame(unsigned char marker);
    // The size a start-of-frame segment's data gives, if it is long enough.
    static std::optional<PixelSize> frameSize(std::string_view data);
    // The scans of a picture whose markers run whole to its end.
    static std::optional<int> countScans(std::string_view bytes);

private:
    // Passes over the coded data of a scan up to the next marker.
    void skipCodedData();

    std::string_view m_bytes;
    std::size_t m_position = 0;
    bool m_inScan = false;
    bool m_ended = false;
    bool m_stopped = false;
};

}
