/*
 * Keeps a least-recently-used picture cache. A list holds the entries in order of use, and a hash
 * map from key to list node finds them. One mutex guards both, together with the byte total.
 * Additions and capacity changes evict from the list's tail until the total fits.
 */
#include "LB_Utilities/CustomObject.h"

CustomObject& CustomObject::sharedCustomObject()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe.
    static CustomObject shared;
    return shared;
}

CustomObject::CustomObject(std::size_t capacityBytes) : capacityBytes_(capacityBytes) {}

std::size_t CustomObject::costOf(const kit::Image& image)
{
    // The multiplication is done in size_t: 1000 × 1000 pixels cost 4,000,000 bytes.
    return std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight()) * kBytesPerPixel;
}

void CustomObject::addImage(std::shared_ptr<const kit::Image> image, const std::string& key)
{
    if (!image) {
        return;
    }
    const std::size_t bytes = costOf(*image);
    std::lock_guard lock(mutex_);
    // The old entry goes first, so its bytes no longer count; if the new picture is then too
    // large, the key ends up with no entry at all.
    if (auto found = index_.find(key); found != index_.end()) {
        eraseLocked(found->second);
    }
    if (bytes > capacityBytes_) {
        return;
    }
    entries_.push_front(Entry{key, std::move(image), bytes});
    // List iterators stay valid while other nodes are spliced or erased, so the index may hold
    // them.
    index_[key] = entries_.begin();
    totalBytes_ += bytes;
    evictLocked();
}

bool CustomObject::isExistImage(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return index_.contains(key);
}

std::shared_ptr<const kit::Image> CustomObject::getImage(const std::string& key)
{
    std::lock_guard lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end()) {
        return nullptr;
    }
    // splice relinks the node to the front without invalidating the iterator held in the index.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->image;
}

std::size_t CustomObject::capacityBytes() const
{
    std::lock_guard lock(mutex_);
    return capacityBytes_;
}

void CustomObject::setCapacityBytes(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    capacityBytes_ = bytes;
    evictLocked();
}

std::size_t CustomObject::totalBytes() const
{
    std::lock_guard lock(mutex_);
    return totalBytes_;
}

std::size_t CustomObject::count() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void CustomObject::removeAllImages()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    index_.clear();
    totalBytes_ = 0;
}

void CustomObject::eraseLocked(Entries::iterator entry)
{
    // The key is read from the entry, so the entry must be erased last.
    totalBytes_ -= entry->bytes;
    index_.erase(entry->key);
    entries_.erase(entry);
}

void CustomObject::evictLocked()
{
    while (totalBytes_ > capacityBytes_ && !entries_.empty()) {
        // The tail is the least recently used entry.
        eraseLocked(std::prev(entries_.end()));
    }
}
