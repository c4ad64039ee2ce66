#pragma once

// The bytes of one request body in a single block of memory that grows by
// reallocation: a block large enough to come straight from the system is
// moved to its larger size by remapping its pages, and one at the end of the
// heap is extended where it lies, so a large body is not copied again each
// time it grows (as a vector's would be, whose every growth copies all of
// it). What grows it, and by how much, is its owner's choice (ArrivedBody);
// the block holds exactly what it is asked to make room for. Bytes may be
// read straight into its free space, so that a body read from a socket is
// copied once, by the read.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace service {

class BodyBytes {
public:
    BodyBytes() = default;
    BodyBytes(BodyBytes&& other) noexcept;
    BodyBytes& operator=(BodyBytes&& other) noexcept;
    BodyBytes(const BodyBytes&) = delete;
    BodyBytes& operator=(const BodyBytes&) = delete;
    ~BodyBytes() = default;

    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    // The memory the block holds, used or not.
    std::size_t capacity() const { return m_capacity; }
    std::string_view view() const { return { data(), m_size }; }

    // The memory the block holds past its bytes, where bytes may be read
    // straight in and then counted with commit().
    std::span<char> freeSpace() { return { m_bytes.get() + m_size, m_capacity - m_size }; }

    // Makes the block hold `bytes` in all, keeping its contents; never
    // shrinks it. Throws std::bad_alloc when the memory cannot be had.
    void reserve(std::size_t bytes);
    // Adds `count` bytes, which must fit in what the block holds.
    void append(const char* bytes, std::size_t count);
    // Counts the first `count` bytes of the free space, written there by
    // the caller, as the body's.
    void commit(std::size_t count);

private:
    struct Release {
        void operator()(char* bytes) const;
    };

    std::unique_ptr<char, Release> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

}
