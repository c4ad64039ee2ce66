#pragma once

#include <cstdint>

// Counts the bytes zlib's inflate gives out on this thread while the
// counter lives, whoever asks for them: libpng decoding a picture, cairo,
// or the code under test itself. The test programs that use it stand in for
// zlib's inflate with one that counts and hands every call on to zlib's
// own, so a test can tell how far a decoder inflated a stream without
// timing it. One counter at a time on a thread.
class InflateCounter {
public:
    InflateCounter();
    ~InflateCounter();
    InflateCounter(const InflateCounter&) = delete;
    InflateCounter& operator=(const InflateCounter&) = delete;

    std::uint64_t inflatedBytes() const;
};
