/*
 * Keeps the capacities and disk path an application sets and counts the calls that drop every
 * response, but stores no response. One process-wide shared cache sits in a function-local static,
 * which is made on first use with the default capacities and an empty disk path and is replaced
 * under sharedMutex. Each instance guards its own fields with its own mutex.
 */
#include "Net/URLCache.h"

namespace kit {

namespace {

// Guards the shared slot in both sharedURLCache and setSharedURLCache, so a reader never sees the
// pointer while it is being replaced.
std::mutex sharedMutex;

std::shared_ptr<URLCache> defaultCache()
{
    return URLCache::create(URLCache::kDefaultMemoryCapacityBytes, URLCache::kDefaultDiskCapacityBytes, {});
}

std::shared_ptr<URLCache>& sharedSlot()
{
    // C++ makes this first initialisation thread-safe by itself; the mutex then serialises the
    // later reads and assignments of the pointer.
    static std::shared_ptr<URLCache> cache = defaultCache();
    return cache;
}

}

std::shared_ptr<URLCache> URLCache::create(std::size_t memoryCapacity, std::size_t diskCapacity,
                                           std::string diskPath)
{
    return std::make_shared<URLCache>(memoryCapacity, diskCapacity, std::move(diskPath));
}

URLCache::URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath))
{
}

std::shared_ptr<URLCache> URLCache::sharedURLCache()
{
    const std::scoped_lock lock(sharedMutex);
    return sharedSlot();
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache)
{
    const std::scoped_lock lock(sharedMutex);
    // A null argument puts a fresh default cache in the slot instead of leaving it empty, so
    // sharedURLCache never returns null.
    sharedSlot() = cache ? std::move(cache) : defaultCache();
}

std::size_t URLCache::memoryCapacity() const
{
    const std::scoped_lock lock(mutex_);
    return memoryCapacity_;
}

void URLCache::setMemoryCapacity(std::size_t bytes)
{
    const std::scoped_lock lock(mutex_);
    memoryCapacity_ = bytes;
}

std::size_t URLCache::diskCapacity() const
{
    const std::scoped_lock lock(mutex_);
    return diskCapacity_;
}

void URLCache::setDiskCapacity(std::size_t bytes)
{
    const std::scoped_lock lock(mutex_);
    diskCapacity_ = bytes;
}

std::string URLCache::diskPath() const
{
    const std::scoped_lock lock(mutex_);
    return diskPath_;
}

int URLCache::removeAllCount() const
{
    const std::scoped_lock lock(mutex_);
    return removeAllCount_;
}

void URLCache::removeAllCachedResponses()
{
    const std::scoped_lock lock(mutex_);
    ++removeAllCount_;
}

}
