/*
 * Tests the helper that loads a picture from an address into an image view. It shows a placeholder
 * at once, reads bytes through a replaceable fetcher on the background queue, decodes them, stores
 * the picture in the shared CustomObject cache, and shows it on the main queue with a fade. The
 * fixture installs a FakeFetcher that answers from a table and counts reads, so each test can tell
 * a cache hit from a read. The cases cover the least-recently-used limit, newer calls beating late
 * results, cancelling, address schemes, bad answers, remembered failures, the cut and sized forms,
 * and the default HTTP fetcher.
 */
#include "Presentation/SDWebCacheCategory.h"

#include "Foundation/Dispatch.h"
#include "Graphics/Image.h"
#include "LB_Utilities/CustomObject.h"
#include "UI/ImageView.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using RefreshCache = SDWebCacheCategory::RefreshCache;
using NeedSetViewContentMode = SDWebCacheCategory::NeedSetViewContentMode;
using NeedBgColor = SDWebCacheCategory::NeedBgColor;

// Background colour expected behind the placeholder in the common form.
const kit::Color kGrey = kit::Color::rgb(240, 240, 240);

// Builds a one-colour image of the given size by scaling a colour image.
std::shared_ptr<const kit::Image> solid(kit::Size size, kit::Color color)
{
    return kit::Image::withColor(color)->scaledTo(size);
}

kit::Bytes pngOf(kit::Size size, kit::Color color)
{
    return solid(size, color)->pngData();
}

// Answers from a table of addresses and counts the reads of each. It runs
// where the loader runs it: on the test environment's background queue.
class FakeFetcher {
public:
    // A nullopt answer stands for a failed read; an address with no entry also answers nullopt.
    void answer(const std::string& url, std::optional<kit::Bytes> bytes) { answers_[url] = std::move(bytes); }
    // Gives zero for an address that was never read.
    int reads(const std::string& url) const
    {
        const auto found = reads_.find(url);
        return found == reads_.end() ? 0 : found->second;
    }
    int totalReads() const
    {
        int total = 0;
        for (const auto& [url, count] : reads_) {
            total += count;
        }
        return total;
    }
    // The lambda captures this, so the FakeFetcher must outlive every use of the fetcher it
    // returns.
    SDWebCacheCategory::Fetcher fetcher()
    {
        return [this](const std::string& url) -> std::optional<kit::Bytes> {
            // The read is counted before the lookup, so failed reads count too.
            ++reads_[url];
            const auto found = answers_.find(url);
            return found == answers_.end() ? std::nullopt : found->second;
        };
    }

private:
    std::map<std::string, std::optional<kit::Bytes>> answers_;
    std::map<std::string, int> reads_;
};

class SDWebCacheCategoryTest : public ScreenTest {
protected:
    // Installs the fake for every test here; the default-fetcher test clears it again.
    SDWebCacheCategoryTest() { SDWebCacheCategory::setFetcher(fake.fetcher()); }

    // One cache shared by all views, so a picture stored for one view answers a later call from
    // another.
    static CustomObject& cache() { return CustomObject::sharedCustomObject(); }

    std::shared_ptr<kit::ImageView> makeView(kit::Rect frame = {10, 20, 60, 60})
    {
        auto view = kit::ImageView::create(frame);
        window->addSubview(view);
        return view;
    }

    // The form most cells use: content mode and grey on.
    void setAvatar(kit::ImageView& view, const std::string& url)
    {
        SDWebCacheCategory::setImageWithURL(view, url, RefreshCache::No, placeholder);
    }

    FakeFetcher fake;
    // At 20 × 20 the placeholder is smaller than the default 60 × 60 frame, which is why Center
    // mode shows it at its own size.
    const std::shared_ptr<const kit::Image> placeholder = solid({20, 20}, kit::Color::gray());
    const std::string kAddress = "http://example.com/a.png";
};

TEST_F(SDWebCacheCategoryTest, LoadFadesInOnTheMainQueueAndTheNextCallHitsTheCache)
{
    fake.answer(kAddress, pngOf({40, 40}, kit::Color::red()));
    auto view = makeView();

    setAvatar(*view, kAddress);

    // The placeholder shows at its own size in the middle, on grey, and the
    // read waits for the background queue.
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(view->contentMode(), kit::ContentMode::Center);
    EXPECT_EQ(view->backgroundColor(), kGrey);
    // No reads yet: the fetcher runs only when the background queue is drained.
    EXPECT_EQ(fake.totalReads(), 0);

    // Draining runs the read, the decode and the main-queue update in turn.
    env.runUntilIdle();

    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (kit::Size{40, 40}));
    EXPECT_EQ(view->image()->pixelAt(0, 0), kit::Color::red());
    EXPECT_EQ(view->image(), cache().getImage(kAddress));
    // Once the real picture is in, the content mode switches to ScaleToFill and the grey is
    // cleared.
    EXPECT_EQ(view->contentMode(), kit::ContentMode::ScaleToFill);
    EXPECT_TRUE(view->backgroundColor().isClear());
    // The placeholder becomes the image fading out, at progress 0 right after the swap; once
    // kFadeSeconds have passed no fading image is left.
    EXPECT_EQ(view->fadingImage(), placeholder);
    EXPECT_EQ(view->fadeProgress(env.now()), 0);
    env.fastForwardBy(kit::ImageView::kFadeSeconds);
    EXPECT_FALSE(view->fadingImage());

    // Whatever the refresh flag says, the cached picture shows before the
    // call returns, without a read and without a fade.
    auto other = makeView();
    // RefreshCache::Yes still shows the cached picture synchronously, and the read count stays at
    // 1 after draining, so no background read is started either.
    SDWebCacheCategory::setImageWithURL(*other, kAddress, RefreshCache::Yes, placeholder);
    EXPECT_EQ(other->image(), cache().getImage(kAddress));
    EXPECT_FALSE(other->fadingImage());
    EXPECT_TRUE(other->backgroundColor().isClear());
    env.runUntilIdle();
    EXPECT_EQ(fake.reads(kAddress), 1);
}

TEST_F(SDWebCacheCategoryTest, LeastRecentlyUsedPicturesAreLoadedAgain)
{
    // Room for two 40 × 40 pictures.
    cache().setCapacityBytes(2 * 40 * 40 * CustomObject::kBytesPerPixel);
    for (const char* url : {"http://example.com/1.png", "http://example.com/2.png", "http://example.com/3.png"}) {
        fake.answer(url, pngOf({40, 40}, kit::Color::red()));
    }
    auto view = makeView();

    // Each address is drained before the next, so the order of use is exactly the order of this
    // list.
    for (const char* url : {"http://example.com/1.png", "http://example.com/2.png", "http://example.com/1.png",
                            "http://example.com/3.png", "http://example.com/2.png"}) {
        setAvatar(*view, url);
        env.runUntilIdle();
    }

    // 1 was used after 2, so 3 pushed 2 out and 2 was read again.
    EXPECT_EQ(fake.reads("http://example.com/1.png"), 1);
    EXPECT_EQ(fake.reads("http://example.com/2.png"), 2);
    EXPECT_EQ(fake.reads("http://example.com/3.png"), 1);
    EXPECT_EQ(cache().count(), 2u);
    // The second read of 2 in turn pushed out 1, by then the least recently used, leaving 3 and 2.
    EXPECT_FALSE(cache().isExistImage("http://example.com/1.png"));
}

TEST_F(SDWebCacheCategoryTest, NewerAddressWinsOverAnOlderLoadThatEndsLater)
{
    const std::string older = "http://example.com/old.png";
    const std::string newer = "http://example.com/new.png";
    fake.answer(older, pngOf({40, 40}, kit::Color::red()));
    fake.answer(newer, pngOf({40, 40}, kit::Color::green()));
    // Warms the cache with the newer address so that the later call on view answers synchronously.
    auto warm = makeView();
    setAvatar(*warm, newer);
    env.runUntilIdle();
    auto view = makeView();

    // The older read ends on the background queue; its result waits for the
    // main queue while the view is given the newer, cached address.
    setAvatar(*view, older);
    // Runs only the held background work, exactly one job, so the older result is queued for the
    // main queue but not yet applied.
    ASSERT_EQ(kit::dispatch::runHeldBackgroundWork(), 1u);
    EXPECT_EQ(fake.reads(older), 1);
    setAvatar(*view, newer);
    EXPECT_EQ(view->image(), cache().getImage(newer));
    // Draining now applies the older result late; the view keeps the newer picture, so a result
    // for an address that is no longer the view's latest must be dropped.
    env.runUntilIdle();

    EXPECT_EQ(view->image(), cache().getImage(newer));
    EXPECT_EQ(view->image()->pixelAt(0, 0), kit::Color::green());
    // The older picture was still worth keeping.
    EXPECT_TRUE(cache().isExistImage(older));

    // An empty address is newer too: the placeholder stays.
    cache().removeAllImages();
    setAvatar(*view, older);
    setAvatar(*view, "");
    env.runUntilIdle();
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(view->backgroundColor(), kGrey);
}

TEST_F(SDWebCacheCategoryTest, ACancelledLoadIsStoredButNotShown)
{
    fake.answer(kAddress, pngOf({40, 40}, kit::Color::red()));
    auto view = makeView();
    const auto own = solid({10, 10}, kit::Color::blue());

    setAvatar(*view, kAddress);
    // Cancelled before draining: the read still runs and stores, but nothing is applied to the
    // view, so the image set by hand afterwards survives.
    SDWebCacheCategory::cancelCurrentImageLoad(*view);
    view->setImage(own);
    env.runUntilIdle();

    EXPECT_EQ(view->image(), own);
    EXPECT_TRUE(cache().isExistImage(kAddress));
}

TEST_F(SDWebCacheCategoryTest, OnlyHttpAndHttpsAddressesAreRead)
{
    // The fake answers every row, so a skipped read shows only as zero reads and a kept
    // placeholder; the upper-case row shows the scheme is matched without regard to case.
    const struct {
        std::string url;
        bool read;
    } cases[] = {
        {"", false},
        {"ftp://example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/uploads/a.png", false},
        {"http://", false},
        {"httpx://example.com/a.png", false},
        {"http://example.com/a.png", true},
        {"https://example.com/a.png", true},
        {"HTTPS://EXAMPLE.COM/A.PNG", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url);
        fake.answer(row.url, pngOf({10, 10}, kit::Color::red()));
        auto view = makeView();

        setAvatar(*view, row.url);
        env.runUntilIdle();

        EXPECT_EQ(fake.reads(row.url), row.read ? 1 : 0);
        EXPECT_EQ(view->image() == placeholder, !row.read);
        // isReadableAddress must agree with what the loader actually does for the same text.
        EXPECT_EQ(SDWebCacheCategory::isReadableAddress(row.url), row.read);
    }
}

TEST_F(SDWebCacheCategoryTest, WhatGivesNoPictureLeavesThePlaceholderAndStoresNothing)
{
    // Each row is a failure: no bytes, bytes that are not a picture, a PNG cut in half, and a 2049
    // × 2048 PNG that the decoder turns down.
    const struct {
        const char* name;
        std::optional<kit::Bytes> answer;
    } cases[] = {
        {"no bytes", std::nullopt},
        {"an error page", kit::Bytes{'<', 'h', 't', 'm', 'l', '>'}},
        {"a cut-off picture", [] {
             auto bytes = pngOf({40, 40}, kit::Color::red());
             bytes.resize(bytes.size() / 2);
             return bytes;
         }()},
        {"a picture too large to decode", pngOf({2049, 2048}, kit::Color::red())},
    };
    int tried = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        fake.answer(kAddress, row.answer);
        auto view = makeView();

        setAvatar(*view, kAddress);
        env.runUntilIdle();

        EXPECT_EQ(fake.reads(kAddress), ++tried);
        // Moves past the failure memory so the next row's call on the same address is read again,
        // keeping reads at one more per row.
        env.fastForwardBy(SDWebCacheCategory::kFailureMemorySeconds);
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_EQ(view->backgroundColor(), kGrey);
        EXPECT_EQ(view->contentMode(), kit::ContentMode::Center);
        // Nothing is stored for any failed answer.
        EXPECT_EQ(cache().count(), 0u);
    }
}

TEST_F(SDWebCacheCategoryTest, ADeadAddressIsNotReadAgainByEveryRowForAWhile)
{
    // No answer is set for this address, so every read of it fails.
    const std::string dead = "http://example.com/gone.png";
    std::vector<std::shared_ptr<kit::ImageView>> rows;
    for (int row = 0; row < 5; ++row) {
        rows.push_back(makeView());
        setAvatar(*rows.back(), dead);
        env.runUntilIdle();
    }
    // Only the first row reads; the other four meet the remembered failure and keep the
    // placeholder.
    EXPECT_EQ(fake.reads(dead), 1);
    for (const auto& view : rows) {
        EXPECT_EQ(view->image(), placeholder);
    }

    env.fastForwardBy(SDWebCacheCategory::kFailureMemorySeconds);
    fake.answer(dead, pngOf({40, 40}, kit::Color::red()));
    setAvatar(*rows.front(), dead);
    env.runUntilIdle();
    EXPECT_EQ(fake.reads(dead), 2) << "the address is read again once the memory has passed";
    EXPECT_NE(rows.front()->image(), placeholder);
}

TEST_F(SDWebCacheCategoryTest, CutPicturesKeepACacheOfTheirOwn)
{
    fake.answer(kAddress, pngOf({100, 50}, kit::Color::red()));
    auto plain = makeView();
    setAvatar(*plain, kAddress);
    env.runUntilIdle();

    auto cutView = makeView();
    // The cut form keys its entry apart from the plain one, so the plain picture already cached
    // does not satisfy it and it reads again.
    SDWebCacheCategory::setCutImageWithURL(*cutView, kAddress, RefreshCache::Yes, NeedSetViewContentMode::Yes,
                                           NeedBgColor::Yes, placeholder, {70, 70});
    EXPECT_EQ(cutView->image(), placeholder);
    env.runUntilIdle();

    // Read again, cut to 70 × 70 at the screen's scale 2 and kept apart.
    EXPECT_EQ(fake.reads(kAddress), 2);
    ASSERT_TRUE(cutView->image());
    // 70 × 70 points at screen scale 2 gives 140 × 140 pixels, and the frame is resized to the cut
    // size at its old origin.
    EXPECT_EQ(cutView->image()->pixelWidth(), 140);
    EXPECT_EQ(cutView->image()->pixelHeight(), 140);
    EXPECT_EQ(cutView->frame(), (kit::Rect{10, 20, 70, 70}));
    EXPECT_EQ(cache().count(), 2u);
    EXPECT_EQ(cache().getImage(SDWebCacheCategory::cutCacheKey(kAddress, {70, 70})), cutView->image());

    // Each form answers from its own entry from now on.
    auto plainAgain = makeView();
    setAvatar(*plainAgain, kAddress);
    // The plain entry keeps the picture's own 100 × 50 size.
    EXPECT_EQ(plainAgain->image()->size(), (kit::Size{100, 50}));
    auto cutAgain = makeView();
    SDWebCacheCategory::setCutImageWithURL(*cutAgain, kAddress, RefreshCache::Yes, NeedSetViewContentMode::Yes,
                                           NeedBgColor::Yes, placeholder, {70, 70});
    EXPECT_EQ(cutAgain->image(), cutView->image());
    env.runUntilIdle();
    // Neither repeat reads: both were answered synchronously from their own entries.
    EXPECT_EQ(fake.reads(kAddress), 2);
}

TEST_F(SDWebCacheCategoryTest, SizedCallShowsALargerPlaceholderScaledDownInsideTheSize)
{
    auto view = makeView({10, 20, 100, 100});
    const auto wide = solid({80, 40}, kit::Color::blue());

    // The sized call resizes the 100 × 100 frame to 37 × 37 and fits the wider placeholder inside
    // that size.
    SDWebCacheCategory::setImageWithURL(*view, kAddress, RefreshCache::No, wide, {37, 37});

    EXPECT_EQ(view->frame(), (kit::Rect{10, 20, 37, 37}));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (kit::Size{37, 37}));
    // 80 × 40 scaled by 37 / 80 is 37 × 18.5, centred from y 9.25.
    EXPECT_TRUE(view->image()->pixelAt(18, 2).isClear());
    EXPECT_EQ(view->image()->pixelAt(18, 18), kit::Color::blue());
    EXPECT_TRUE(view->image()->pixelAt(18, 34).isClear());

    // A placeholder that fits is shown as it is.
    auto small = makeView();
    SDWebCacheCategory::setImageWithURL(*small, kAddress, RefreshCache::No, placeholder, {37, 37});
    EXPECT_EQ(small->image(), placeholder);
}

TEST_F(SDWebCacheCategoryTest, ScalingKeepsProportionsInTheBitmap)
{
    const auto tall = solid({20, 40}, kit::Color::blue());
    // Fits the picture inside the target at the same proportions, centres it and leaves the rest
    // clear, at scale 1 so pixels equal points; 20 × 40 into 40 × 40 takes the factor min(40/20,
    // 40/40) = 1.
    const auto scaled = SDWebCacheCategory::imageByScalingToSize({40, 40}, tall);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelWidth(), 40);
    EXPECT_EQ(scaled->scale(), 1);
    // 20 wide at x 10.
    EXPECT_TRUE(scaled->pixelAt(5, 20).isClear());
    EXPECT_EQ(scaled->pixelAt(20, 20), kit::Color::blue());
    EXPECT_TRUE(scaled->pixelAt(35, 20).isClear());
    // A zero target size gives no image.
    EXPECT_FALSE(SDWebCacheCategory::imageByScalingToSize({0, 0}, tall));
}

TEST_F(SDWebCacheCategoryTest, TwoViewsAskingAtOnceBothShowThePicture)
{
    fake.answer(kAddress, pngOf({40, 40}, kit::Color::red()));
    auto first = makeView();
    auto second = makeView();

    setAvatar(*first, kAddress);
    setAvatar(*second, kAddress);
    env.runUntilIdle();

    // Calls made at the same moment are not merged, so both read, yet the cache ends with one
    // entry for the address.
    EXPECT_EQ(fake.reads(kAddress), 2);
    EXPECT_EQ(first->image()->size(), (kit::Size{40, 40}));
    EXPECT_EQ(second->image()->size(), (kit::Size{40, 40}));
    EXPECT_EQ(cache().count(), 1u);
}

TEST_F(SDWebCacheCategoryTest, ViewGoneBeforeItsPictureArrives)
{
    fake.answer(kAddress, pngOf({40, 40}, kit::Color::red()));
    auto view = makeView();
    setAvatar(*view, kAddress);
    // The view is dropped before draining; the load must still finish and store with no view to
    // show in.
    view->removeFromSuperview();
    view.reset();

    env.runUntilIdle();

    EXPECT_TRUE(cache().isExistImage(kAddress));
}

TEST_F(SDWebCacheCategoryTest, FinishFormCallsItsBlockOnceThePictureShows)
{
    fake.answer(kAddress, pngOf({40, 40}, kit::Color::red()));
    auto view = makeView();
    int finished = 0;
    auto finish = [&] {
        EXPECT_EQ(view->image()->size(), (kit::Size{40, 40}));
        ++finished;
    };
    const auto large = solid({80, 80}, kit::Color::blue());

    // The placeholder is larger than the size yet shown unscaled, the frame takes the 37 × 37
    // size, and this form uses a lighter grey than kGrey.
    SDWebCacheCategory::setImageWithURL(*view, kAddress, RefreshCache::No, NeedSetViewContentMode::Yes,
                                        NeedBgColor::Yes, large, {37, 37}, finish);
    EXPECT_EQ(view->image(), large);
    EXPECT_EQ(view->frame().size, (kit::Size{37, 37}));
    EXPECT_EQ(view->backgroundColor(), kit::Color::rgb(230, 230, 230));
    EXPECT_EQ(finished, 0);
    env.runUntilIdle();

    EXPECT_EQ(finished, 1);
    // With the content-mode flag on, the loaded picture is shown as AspectFill and the lighter
    // grey stays behind it.
    EXPECT_EQ(view->contentMode(), kit::ContentMode::AspectFill);
    EXPECT_EQ(view->backgroundColor(), kit::Color::rgb(230, 230, 230));

    // From the cache, before the call returns.
    SDWebCacheCategory::setImageWithURL(*view, kAddress, RefreshCache::No, NeedSetViewContentMode::No,
                                        NeedBgColor::No, placeholder, finish);
    EXPECT_EQ(finished, 2);
}

TEST_F(SDWebCacheCategoryTest, DefaultFetcherReadsTheAddressOverHttp)
{
    // An empty fetcher restores the default one, which reads over HTTP from the test service.
    SDWebCacheCategory::setFetcher({});
    const auto png = pngOf({30, 30}, kit::Color::green());
    ScriptedServer::Reply picture;
    picture.body = std::string(png.begin(), png.end());
    picture.contentType = "image/png";
    // Only the Avatar method gets a scripted reply.
    service.enqueue("Picture", "Avatar", picture);
    const std::string pictureURL = service.urlFor("Picture", "Avatar");
    const std::string missingURL = service.urlFor("Picture", "Missing");
    auto view = makeView();
    auto missing = makeView();

    setAvatar(*view, pictureURL);
    setAvatar(*missing, missingURL);
    env.runUntilIdle();

    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (kit::Size{30, 30}));
    EXPECT_EQ(view->image()->pixelAt(15, 15), kit::Color::green());
    // The server answers an unknown method with a 404 page.
    EXPECT_EQ(missing->image(), placeholder);
    // The 404 page is not a picture, so nothing is stored for it.
    EXPECT_FALSE(cache().isExistImage(missingURL));
}

}
