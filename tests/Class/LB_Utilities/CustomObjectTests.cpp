/*
 * Tests CustomObject, an image cache keyed by address text that keeps its pictures' total bytes
 * within a capacity and lets the least recently used go first. The tests cover replacing an entry
 * under the same key, eviction by bytes when a new picture needs room, refusal of a picture larger
 * than the capacity, totals kept consistent under four threads, and a shared instance with the
 * default capacity.
 */
#include "LB_Utilities/CustomObject.h"

#include "Graphics/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// 10 × 10 pixels: 400 bytes in the cache.
constexpr std::size_t kPictureBytes = 400;

// Each call makes a new 10 × 10 picture, so `first` and `second` below are distinct objects.
std::shared_ptr<const kit::Image> picture()
{
    return kit::Image::withColor(kit::Color::red())->scaledTo({10, 10});
}

TEST(CustomObject, StoresReplacesAndAnswersByAddressText)
{
    CustomObject cache;
    const auto first = picture();
    const auto second = picture();

    cache.addImage(first, "http://example.com/a.png");
    EXPECT_TRUE(cache.isExistImage("http://example.com/a.png"));
    EXPECT_FALSE(cache.isExistImage("http://example.com/b.png"));
    // The key is built at run time, so the lookup goes by the text's content.
    EXPECT_EQ(cache.getImage(std::string("http://example.com/") + "a.png"), first);
    EXPECT_EQ(cache.getImage("http://example.com/b.png"), nullptr);

    // The same key replaces the picture, so the cache still holds one entry of 400 bytes; a null
    // picture stores nothing.
    cache.addImage(second, "http://example.com/a.png");
    EXPECT_EQ(cache.getImage("http://example.com/a.png"), second);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.totalBytes(), kPictureBytes);

    cache.addImage(nullptr, "http://example.com/c.png");
    EXPECT_FALSE(cache.isExistImage("http://example.com/c.png"));
}

TEST(CustomObject, LetsTheLeastRecentlyUsedGoByBytes)
{
    // Room for three pictures; reading `a` makes `b` the least recently used, so adding `d` drops
    // `b`.
    CustomObject cache(3 * kPictureBytes);
    cache.addImage(picture(), "a");
    cache.addImage(picture(), "b");
    cache.addImage(picture(), "c");
    ASSERT_TRUE(cache.getImage("a"));

    cache.addImage(picture(), "d");

    EXPECT_TRUE(cache.isExistImage("a"));
    EXPECT_FALSE(cache.isExistImage("b"));
    EXPECT_TRUE(cache.isExistImage("c"));
    EXPECT_TRUE(cache.isExistImage("d"));
    EXPECT_EQ(cache.totalBytes(), 3 * kPictureBytes);

    // A larger picture makes room for itself.
    cache.addImage(kit::Image::withColor(kit::Color::red())->scaledTo({20, 10}), "wide");
    EXPECT_FALSE(cache.isExistImage("c"));
    EXPECT_FALSE(cache.isExistImage("a"));
    EXPECT_EQ(cache.count(), 2u);

    // Shrinking to 400 bytes drops `d`, the older entry, and then `wide`, which alone still
    // exceeds the capacity, so both go even though `d` alone would fit.
    cache.setCapacityBytes(kPictureBytes);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalBytes(), 0u);
}

TEST(CustomObject, PictureLargerThanTheCapacityIsNotKept)
{
    // One byte short of a single picture, so nothing is stored and the total stays zero.
    CustomObject cache(kPictureBytes - 1);
    cache.addImage(picture(), "a");
    EXPECT_FALSE(cache.isExistImage("a"));
    EXPECT_EQ(cache.totalBytes(), 0u);
}

TEST(CustomObject, StaysWithinItsCapacityUnderThreads)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    CustomObject cache(5 * kPictureBytes);
    const auto shared = picture();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&cache, &shared, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Keys run over 0 to 8, nine keys for room for five, so evictions happen while
                // threads race; each thread stores the same picture, so a lookup finds it or
                // nothing.
                const std::string key = std::to_string((round * kThreads + t) % 9);
                cache.addImage(shared, key);
                const auto found = cache.getImage(key);
                EXPECT_TRUE(found == nullptr || found == shared);
                EXPECT_LE(cache.totalBytes(), cache.capacityBytes());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // After all threads join, the total equals 400 bytes per entry held.
    EXPECT_EQ(cache.totalBytes(), cache.count() * kPictureBytes);
    EXPECT_LE(cache.count(), 5u);
}

TEST(CustomObject, SharedInstanceIsOne)
{
    // Each call returns the same object, created with kDefaultCapacityBytes.
    EXPECT_EQ(&CustomObject::sharedCustomObject(), &CustomObject::sharedCustomObject());
    EXPECT_EQ(CustomObject::sharedCustomObject().capacityBytes(), CustomObject::kDefaultCapacityBytes);
}

}
