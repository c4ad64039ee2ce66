#pragma once

#include "Graphics/Image.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// The in-memory cache of remote pictures, keyed by the text of their address
// (two addresses with the same text are the same key). It is bounded: the
// decoded pixels it holds (4 bytes a pixel) stay within capacityBytes(), and
// adding a picture lets the least recently used ones go until it fits; a
// picture larger than the whole capacity is not kept. A null picture is never
// stored. Nothing is written to storage; the cache ends with the process.
//
// sharedCustomObject() is the one instance the application uses; tests may
// make their own. Every operation is safe from any thread.
class CustomObject {
public:
    static constexpr std::size_t kDefaultCapacityBytes = std::size_t{32} * 1024 * 1024;
    static constexpr std::size_t kBytesPerPixel = 4;

    static CustomObject& sharedCustomObject();

    explicit CustomObject(std::size_t capacityBytes = kDefaultCapacityBytes);

    CustomObject(const CustomObject&) = delete;
    CustomObject& operator=(const CustomObject&) = delete;

    // Stores the picture under `key`, replacing an earlier one, as the most
    // recently used entry.
    void addImage(std::shared_ptr<const kit::Image> image, const std::string& key);
    // True when a picture is stored under `key`; does not count as a use.
    bool isExistImage(const std::string& key) const;
    // The stored picture, now the most recently used, or nullptr.
    std::shared_ptr<const kit::Image> getImage(const std::string& key);

    std::size_t capacityBytes() const;
    // Lets the least recently used pictures go until the rest fit.
    void setCapacityBytes(std::size_t bytes);
    std::size_t totalBytes() const;
    std::size_t count() const;
    void removeAllImages();

    // What a picture costs in the cache: its decoded pixels.
    static std::size_t costOf(const kit::Image& image);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const kit::Image> image;
        std::size_t bytes;
    };
    using Entries = std::list<Entry>;

    void eraseLocked(Entries::iterator entry);
    void evictLocked();

    mutable std::mutex mutex_;
    std::size_t capacityBytes_;
    std::size_t totalBytes_ = 0;
    // Most recently used first.
    Entries entries_;
    std::unordered_map<std::string, Entries::iterator> index_;
};
