#include "store/BoundedInflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace service {

namespace {

constexpr std::size_t kWindowBytes = 32 * 1024;

}

InflatedStream BoundedInflate::measure(std::span<const std::string_view> fragments, std::size_t most)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    std::array<Bytef, kWindowBytes> window {};
    InflatedStream measured;
    auto next = fragments.begin();
    for (;;) {
        if (stream.avail_in == 0 && next != fragments.end()) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next->data()));
            stream.avail_in = static_cast<uInt>(next->size());
            ++next;
        }
        // Never room for more than one byte past the bound.
        const auto room = std::min(window.size(), most + 1 - measured.bytes);
        stream.next_out = window.data();
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        measured.bytes += room - stream.avail_out;
        if (measured.bytes > most) {
            measured.end = InflatedStream::End::BeyondBound;
            break;
        }
        if (status == Z_STREAM_END) {
            measured.end = InflatedStream::End::Whole;
            break;
        }
        // No progress on an empty fragment: the next one follows.
        if (status == Z_BUF_ERROR && next != fragments.end())
            continue;
        // A broken stream, or one whose fragments ran out before its end.
        if (status != Z_OK)
            break;
    }
    inflateEnd(&stream);
    return measured;
}

}
