#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

// The URL loading system's response cache, as far as the application sees
// it: a memory capacity, a disk capacity and a disk path, one shared cache
// that can be replaced, and a way to drop every response kept.
//
// Our connections keep no HTTP cache at all (see URLConnection), so the
// cache never holds a response: currentMemoryUsage() is always 0, and what
// the application sets is kept and answered, so that a screen that turns
// caching off states its intent in the platform's own terms. The shared
// cache starts with the platform's default capacities. Thread-safe.
namespace kit {

class URLCache {
public:
    static constexpr std::size_t kDefaultMemoryCapacityBytes = std::size_t{4} * 1024 * 1024;
    static constexpr std::size_t kDefaultDiskCapacityBytes = std::size_t{20} * 1024 * 1024;

    static std::shared_ptr<URLCache> create(std::size_t memoryCapacity, std::size_t diskCapacity,
                                            std::string diskPath);

    static std::shared_ptr<URLCache> sharedURLCache();
    // nullptr puts a cache with the default capacities in its place.
    static void setSharedURLCache(std::shared_ptr<URLCache> cache);

    URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::string diskPath);

    std::size_t memoryCapacity() const;
    void setMemoryCapacity(std::size_t bytes);
    std::size_t diskCapacity() const;
    void setDiskCapacity(std::size_t bytes);
    std::string diskPath() const;
    std::size_t currentMemoryUsage() const { return 0; }
    // How many times every response was dropped.
    int removeAllCount() const;
    void removeAllCachedResponses();

private:
    mutable std::mutex mutex_;
    std::size_t memoryCapacity_;
    std::size_t diskCapacity_;
    std::string diskPath_;
    int removeAllCount_ = 0;
};

}
