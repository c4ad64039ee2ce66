/*
 * Walks a JPEG's markers as a cursor over the bytes. The constructor checks the start of image.
 * Each call to next() first passes over the coded data of a scan the previous call returned, then
 * reads one marker and its segment, setting m_ended at the end marker or m_stopped at anything
 * malformed; after either, next() returns nothing. countScans and the frame helpers build on this
 * walk.
 */
#include "store/JpegMarkers.h"

namespace service {

namespace {

constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
// In coded data a 0xFF byte is followed by 0x00 (a stuffed 0xFF) or by a
// restart marker, neither of which ends the scan.
constexpr unsigned char kStuffedByte = 0x00;
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;
// A marker without a segment of its own beside those (TEM).
constexpr unsigned char kTemporary = 0x01;
constexpr std::size_t kLengthBytes = 2;
// A frame header's data: the sample precision, then the height and the
// width as big-endian 16-bit numbers.
constexpr std::size_t kFrameHeightOffset = 1;
constexpr std::size_t kFrameWidthOffset = 3;
constexpr std::size_t kFrameSizeEnd = 5;

unsigned byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

unsigned bigEndian16(std::string_view bytes, std::size_t index)
{
    return (byteAt(bytes, index) << 8) | byteAt(bytes, index + 1);
}

bool isRestart(unsigned marker)
{
    return marker >= kFirstRestart && marker <= kLastRestart;
}

}

// Position 2 is just past the start of image; bytes that are too short or do not begin with it
// stop the walk before the first call to next().
JpegMarkers::JpegMarkers(std::string_view bytes)
    : m_bytes(bytes)
    , m_position(2)
    , m_stopped(bytes.size() < 2 || byteAt(bytes, 0) != kMarkerPrefix || byteAt(bytes, 1) != kStartOfImage)
{
}

void JpegMarkers::skipCodedData()
{
    for (;;) {
        const auto prefix = m_bytes.find(static_cast<char>(kMarkerPrefix), m_position);
        // A prefix as the very last byte cannot begin a marker, so the position goes to the end
        // and next() then stops.
        if (prefix == std::string_view::npos || prefix + 1 >= m_bytes.size()) {
            m_position = m_bytes.size();
            return;
        }
        const unsigned following = byteAt(m_bytes, prefix + 1);
        // For example, FF 00 inside coded data resumes the search two bytes further on.
        if (following == kStuffedByte || isRestart(following)) {
            m_position = prefix + 2;
            continue;
        }
        // A marker, perhaps after fill bytes (more 0xFF).
        m_position = prefix;
        return;
    }
}

std::optional<JpegSegment> JpegMarkers::next()
{
    if (m_stopped || m_ended)
        return std::nullopt;
    if (m_inScan)
        skipCodedData();
    m_inScan = false;
    if (m_position >= m_bytes.size() || byteAt(m_bytes, m_position) != kMarkerPrefix) {
        m_stopped = true;
        return std::nullopt;
    }
    // Fill bytes: a run of FF of any length before the marker byte is passed over.
    while (m_position < m_bytes.size() && byteAt(m_bytes, m_position) == kMarkerPrefix)
        ++m_position;
    if (m_position >= m_bytes.size()) {
        m_stopped = true;
        return std::nullopt;
    }
    const unsigned char marker = static_cast<unsigned char>(m_bytes[m_position++]);
    if (marker == kEndOfImage) {
        m_ended = true;
        return std::nullopt;
    }
    // FF 00 outside coded data, or a second start of image, is malformed.
    if (marker == kStuffedByte || marker == kStartOfImage) {
        m_stopped = true;
        return std::nullopt;
    }
    if (marker == kTemporary || isRestart(marker))
        return JpegSegment { marker, {} };
    // Subtracting from the size rather than adding to the position keeps this check from
    // overflowing.
    if (m_bytes.size() - m_position < kLengthBytes) {
        m_stopped = true;
        return std::nullopt;
    }
    const std::size_t length = bigEndian16(m_bytes, m_position);
    // The length counts its own two bytes: a length of 2 gives empty data, while a length of 10
    // gives 8 bytes of data and moves the position on by 10.
    if (length < kLengthBytes || m_bytes.size() - m_position < length) {
        m_stopped = true;
        return std::nullopt;
    }
    const auto data = m_bytes.substr(m_position + kLengthBytes, length - kLengthBytes);
    m_position += length;
    // Only a start of scan makes the next call pass over coded data.
    m_inScan = marker == kStartOfScan;
    return JpegSegment { marker, data };
}

bool JpegMarkers::isStartOfFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PixelSize> JpegMarkers::frameSize(std::string_view data)
{
    if (data.size() < kFrameSizeEnd)
        return std::nullopt;
    // The frame header holds the height before the width, so offset 3 gives the width and offset 1
    // the height.
    return PixelSize { static_cast<int>(bigEndian16(data, kFrameWidthOffset)), static_cast<int>(bigEndian16(data, kFrameHeightOffset)) };
}

std::optional<int> JpegMarkers::countScans(std::string_view bytes)
{
    JpegMarkers markers(bytes);
    int scans = 0;
    while (const auto segment = markers.next()) {
        if (segment->marker == kStartOfScan)
            ++scans;
    }
    // A walk that stopped before the end marker gives no count, whatever scans it passed.
    if (!markers.ended())
        return std::nullopt;
    return scans;
}

}
