/*
 * Holds a body's bytes in one block from malloc, freed by Release. The size counts the bytes used
 * and the capacity counts the block's length. reserve() grows the block with realloc, and append()
 * or commit() fill it.
 */
#include "http/BodyBytes.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace service {

void BodyBytes::Release::operator()(char* bytes) const
{
    std::free(bytes);
}

BodyBytes::BodyBytes(BodyBytes&& other) noexcept
    : m_bytes(std::move(other.m_bytes))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{
}

BodyBytes& BodyBytes::operator=(BodyBytes&& other) noexcept
{
    m_bytes = std::move(other.m_bytes);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    return *this;
}

void BodyBytes::reserve(std::size_t bytes)
{
    if (bytes <= m_capacity)
        return;
    // The bytes are plain characters, so the allocator may move them as it
    // likes: remapping or extending the block instead of copying it.
    auto* grown = static_cast<char*>(std::realloc(m_bytes.get(), bytes));
    // When realloc fails it leaves the old block in place, still owned by m_bytes, so the body
    // stays intact.
    if (!grown)
        throw std::bad_alloc();
    // The old pointer is released, not freed, since realloc has already freed it or kept it as
    // `grown`.
    static_cast<void>(m_bytes.release());
    m_bytes.reset(grown);
    m_capacity = bytes;
}

void BodyBytes::append(const char* bytes, std::size_t count)
{
    assert(m_size + count <= m_capacity);
    // An empty append may come while the block is still null, so memcpy is skipped for it.
    if (count == 0)
        return;
    std::memcpy(m_bytes.get() + m_size, bytes, count);
    m_size += count;
}

void BodyBytes::commit(std::size_t count)
{
    assert(m_size + count <= m_capacity);
    m_size += count;
}

}
