/*
 * Loads pictures from web addresses into image views. Each setImageWithURL overload fills in
 * defaults and picks a form (main, finish or cut) for load(). load() shows the placeholder,
 * records the view's latest key, then uses the shared image cache, skips an address that failed
 * recently, or reads it on a background queue. The read decodes the bytes, cuts the picture when
 * asked, and returns to the main queue. There it caches the picture and shows it with a fade only
 * if the view still wants that key. The fetcher, the counts of reads and fades, the latest keys
 * and recent failures are function-local statics.
 */
#include "Presentation/SDWebCacheCategory.h"

#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Graphics/BitmapContext.h"
#include "LB_Utilities/CompressImage.h"
#include "LB_Utilities/CustomObject.h"
#include "Net/URLReader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace {

using RefreshCache = SDWebCacheCategory::RefreshCache;
using NeedSetViewContentMode = SDWebCacheCategory::NeedSetViewContentMode;
using NeedBgColor = SDWebCacheCategory::NeedBgColor;

// The default fetcher: it reads with the class's timeout and byte cap, and an empty result counts
// as no picture.
std::optional<kit::Bytes> readWithURLReader(const std::string& url)
{
    return kit::URLReader::read(url, SDWebCacheCategory::kReadTimeoutSeconds, SDWebCacheCategory::kMaxDownloadBytes);
}

// The fetcher in use. Set and read on the main thread only; each read hands
// a copy to its background block.
SDWebCacheCategory::Fetcher& currentFetcher()
{
    // Starts as the default reader until setFetcher() replaces it.
    static SDWebCacheCategory::Fetcher fetcher = readWithURLReader;
    return fetcher;
}

// The reads started whose answer has not been handled on the main queue, and
// when the last picture shown with a fade is fully in (main thread only).
struct PicturesUnderWay {
    // Atomic because ReadUnderWay changes it wherever its last holder is destroyed, while
    // picturesSettled() reads it on the main thread.
    std::atomic<std::size_t> reads = 0;
    // Clock time at which the last fade started by a read ends; picturesSettled() waits past it.
    double fadesEnd = 0;
};

PicturesUnderWay& underWay()
{
    static PicturesUnderWay pictures;
    return pictures;
}

// Counts one read for as long as the blocks that carry it live: a read whose
// block is dropped unrun (its queue ended) is not counted for ever.
class ReadUnderWay {
public:
    // One instance per read, shared by that read's blocks through a shared_ptr, so the count drops
    // exactly once, when the last block holding it is destroyed.
    ReadUnderWay() { ++underWay().reads; }
    ~ReadUnderWay() { --underWay().reads; }
    // Copying is deleted so that one read can never be counted down twice.
    ReadUnderWay(const ReadUnderWay&) = delete;
    ReadUnderWay& operator=(const ReadUnderWay&) = delete;
};

// The cache key of the address each image view was given last, so that a
// load that ends after the view was given another address is not shown.
// Views are weak: an entry whose view has gone is dropped on the next call.
// Main thread only.
struct LatestKey {
    // Weak so the map never keeps a view alive, and so an entry can be checked against a new view
    // that was given the same address.
    std::weak_ptr<kit::View> view;
    std::string key;
};

// Addresses whose last read gave no picture, with the time it ended, so
// that rows showing the same dead address do not each read it again.
// Main thread only.
std::unordered_map<std::string, kit::Clock::TimePoint>& failedAddresses()
{
    static std::unordered_map<std::string, kit::Clock::TimePoint> failed;
    return failed;
}

// Example: an address that failed less than kFailureMemorySeconds ago returns true; once that time
// has passed, its entry is erased and the address is read again.
bool failedRecently(const std::string& url)
{
    auto& failed = failedAddresses();
    const auto found = failed.find(url);
    if (found == failed.end()) {
        return false;
    }
    if (kit::Clock::now() - found->second < SDWebCacheCategory::kFailureMemorySeconds) {
        return true;
    }
    failed.erase(found);
    return false;
}

void rememberFailure(const std::string& url)
{
    auto& failed = failedAddresses();
    const auto now = kit::Clock::now();
    // Expired entries are pruned on every failure, so the map holds only addresses still inside
    // the memory window.
    std::erase_if(failed, [now](const auto& entry) {
        return now - entry.second >= SDWebCacheCategory::kFailureMemorySeconds;
    });
    failed[url] = now;
}

std::unordered_map<const kit::View*, LatestKey>& latestKeys()
{
    static std::unordered_map<const kit::View*, LatestKey> keys;
    return keys;
}

void rememberLatestKey(kit::ImageView& view, const std::string& key)
{
    auto& keys = latestKeys();
    // Entries of gone views are dropped before inserting, so the map does not grow with released
    // views.
    std::erase_if(keys, [](const auto& entry) { return entry.second.view.expired(); });
    // shared_from_this requires that the view is already owned by a shared_ptr.
    keys[&view] = LatestKey{view.shared_from_this(), key};
}

bool isLatestKey(const kit::ImageView& view, const std::string& key)
{
    const auto& keys = latestKeys();
    const auto found = keys.find(&view);
    // Also compares the locked view with the pointer, so an entry left by a destroyed view at the
    // same address does not count.
    return found != keys.end() && found->second.view.lock().get() == &view && found->second.key == key;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The size check comes first so std::equal never reads past the text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // Each byte goes through unsigned char, so that non-ASCII bytes never hand a
               // negative value to tolower.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isZero(kit::Size size)
{
    // Only both sides zero means no size; a size with one zero side is used as given.
    return size.width == 0 && size.height == 0;
}

}

// Each shorter overload fills in defaults and ends in a full one: no refresh, no placeholder,
// content mode and background set, zero size.
void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url)
{
    setImageWithURL(view, url, RefreshCache::No);
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh)
{
    setImageWithURL(view, url, refresh, std::shared_ptr<const kit::Image>{});
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                         std::shared_ptr<const kit::Image> placeholder)
{
    setImageWithURL(view, url, refresh, NeedSetViewContentMode::Yes, NeedBgColor::Yes, std::move(placeholder),
                    kit::Size{});
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                         std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize)
{
    setImageWithURL(view, url, refresh, NeedSetViewContentMode::Yes, NeedBgColor::Yes, std::move(placeholder),
                    imageSize);
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                         NeedBgColor needBgColor, std::shared_ptr<const kit::Image> placeholder)
{
    setImageWithURL(view, url, refresh, NeedSetViewContentMode::Yes, needBgColor, std::move(placeholder),
                    kit::Size{});
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                         NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                         std::shared_ptr<const kit::Image> placeholder)
{
    setImageWithURL(view, url, refresh, needSetViewContentMode, needBgColor, std::move(placeholder), kit::Size{});
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache,
                                         NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                         std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize)
{
    // Main form: the picture is stretched to the view and no finish block runs.
    load(view, url, std::move(placeholder), Options{Form::Main, needSetViewContentMode, needBgColor, imageSize, {}});
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                         NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                         std::shared_ptr<const kit::Image> placeholder, LoadingFinish finish)
{
    setImageWithURL(view, url, refresh, needSetViewContentMode, needBgColor, std::move(placeholder), kit::Size{},
                    std::move(finish));
}

void SDWebCacheCategory::setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache,
                                         NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                         std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize,
                                         LoadingFinish finish)
{
    // Finish form: the block runs after the picture is shown, whether it came from the cache or
    // from a read.
    load(view, url, std::move(placeholder),
         Options{Form::Finish, needSetViewContentMode, needBgColor, imageSize, std::move(finish)});
}

void SDWebCacheCategory::setCutImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache,
                                            NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                            std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize)
{
    // Cut form: after decoding, the picture is cut to imageSize and cached under a key that
    // carries the size and the screen scale.
    load(view, url, std::move(placeholder), Options{Form::Cut, needSetViewContentMode, needBgColor, imageSize, {}});
}

void SDWebCacheCategory::cancelCurrentImageLoad(kit::ImageView& view)
{
    // Forgetting the view's key means a read already under way for it is still cached but is not
    // shown.
    latestKeys().erase(&view);
}

void SDWebCacheCategory::load(kit::ImageView& view, const std::string& url,
                              std::shared_ptr<const kit::Image> placeholder, Options options)
{
    // The placeholder goes in first, so a reused view drops its old picture even when the address
    // turns out unreadable.
    showPlaceholder(view, std::move(placeholder), options);
    const std::string key = options.form == Form::Cut ? cutCacheKey(url, options.imageSize) : url;
    // Recorded before any early return, so an earlier read for this view is no longer shown once a
    // new address is given.
    rememberLatestKey(view, key);
    if (!isReadableAddress(url)) {
        return;
    }
    // A cache hit shows the picture at once, with no transition and no read.
    if (auto cached = CustomObject::sharedCustomObject().getImage(key)) {
        showPicture(view, std::move(cached), options, kit::ImageTransition::None);
        return;
    }
    // Checked after the cache, so a picture cached under this key still shows.
    if (failedRecently(url)) {
        return;
    }
    startRead(view, url, key, std::move(options));
}

void SDWebCacheCategory::showPlaceholder(kit::ImageView& view, std::shared_ptr<const kit::Image> placeholder,
                                         const Options& options)
{
    const kit::Size size = options.imageSize;
    if (!isZero(size)) {
        // Example: a 100×100 placeholder with imageSize 60×80 is larger than the size, so outside
        // the finish form it is scaled to fit 60×80.
        const bool larger =
            placeholder && (size.width < placeholder->size().width || size.height < placeholder->size().height);
        if (options.form != Form::Finish && larger) {
            // If scaling fails, the original placeholder is kept.
            if (auto scaled = imageByScalingToSize(size, placeholder)) {
                placeholder = std::move(scaled);
            }
        }
        // The view is resized to the size, keeping its origin.
        view.setFrame({view.frame().origin, size});
    }
    view.setImage(std::move(placeholder));
    if (options.needBgColor == NeedBgColor::Yes) {
        view.setBackgroundColor(options.form == Form::Finish ? kFinishLoadingBackground : kLoadingBackground);
    }
    if (options.needSetViewContentMode == NeedSetViewContentMode::Yes) {
        view.setContentMode(kit::ContentMode::Center);
    }
}

void SDWebCacheCategory::startRead(kit::ImageView& view, const std::string& url, const std::string& key,
                                   Options options)
{
    // Held weakly, so a view released during the read is neither kept alive nor drawn into.
    std::weak_ptr<kit::ImageView> weakView = std::static_pointer_cast<kit::ImageView>(view.shared_from_this());
    // Counts this read for picturesSettled() until its blocks are gone.
    auto underWayRead = std::make_shared<const ReadUnderWay>();
    // The options (and the finish block the caller's objects live in) always
    // travel back to the main queue, also when nothing came, so that they
    // are never let go on the background thread.
    kit::dispatch::global([weakView, url, key, options = std::move(options), fetch = currentFetcher(),
                           underWayRead = std::move(underWayRead)]() mutable {
        std::shared_ptr<const kit::Image> picture;
        // fetch is a copy taken on the main thread when the read starts, so a later setFetcher()
        // does not change this read.
        if (const auto bytes = fetch(url)) {
            // Decoded at scale 1 with a cap on the pixel count; a failed decode counts as a
            // failure, just like a failed read.
            picture = kit::Image::decode(*bytes, 1, kMaxDecodedPixels);
        }
        if (picture && options.form == Form::Cut) {
            // Cutting happens off the main thread, so the cached and shown picture is already the
            // cut one.
            picture = CompressImage::imageWithCutImage(picture, options.imageSize);
        }
        kit::dispatch::main([weakView, url, key, options = std::move(options), picture,
                             underWayRead = std::move(underWayRead)] {
            if (!picture) {
                // The address is remembered, not the key, so every form of it is skipped during
                // the failure window.
                rememberFailure(url);
                return;
            }
            // Cached even when the view has moved on, so the next view that asks for this key gets
            // it from the cache.
            CustomObject::sharedCustomObject().addImage(picture, key);
            auto view = weakView.lock();
            if (view && isLatestKey(*view, key)) {
                showPicture(*view, picture, options, kit::ImageTransition::Fade);
                // Set only when a fade actually starts; cache hits show without one.
                underWay().fadesEnd = kit::Clock::now() + kit::ImageView::kFadeSeconds;
            }
        });
    });
}

void SDWebCacheCategory::showPicture(kit::ImageView& view, std::shared_ptr<const kit::Image> picture,
                                     const Options& options, kit::ImageTransition transition)
{
    if (options.needSetViewContentMode == NeedSetViewContentMode::Yes) {
        // The finish form fills the view while keeping the aspect; the other forms stretch the
        // picture.
        view.setContentMode(options.form == Form::Finish ? kit::ContentMode::AspectFill
                                                         : kit::ContentMode::ScaleToFill);
    }
    view.setImage(std::move(picture), transition);
    // The finish form keeps the background the placeholder step gave it.
    if (options.form != Form::Finish) {
        view.setBackgroundColor(kit::Color::clear());
    }
    if (options.finish) {
        // Runs on the main thread after every picture that is shown, whether from the cache or
        // from a read.
        options.finish();
    }
}

std::shared_ptr<const kit::Image> SDWebCacheCategory::imageByScalingToSize(
    kit::Size size, const std::shared_ptr<const kit::Image>& image)
{
    constexpr double kScale = 1;
    // A missing image or a size that cannot be drawn gives null, and the caller then keeps the
    // unscaled placeholder.
    if (!image || !CompressImage::isDrawableSize(size, kScale)) {
        return nullptr;
    }
    const kit::Size source = image->size();
    kit::Rect target{0, 0, size.width, size.height};
    if (source != size) {
        // Example: a 200×100 image into 50×50 gives factors 0.25 and 0.5, so it is drawn at 50×25
        // and centred at y 12.5.
        const double widthFactor = size.width / source.width;
        const double heightFactor = size.height / source.height;
        const double factor = std::min(widthFactor, heightFactor);
        target.size = {source.width * factor, source.height * factor};
        // Equal factors mean an exact fit, drawn at the origin.
        if (widthFactor < heightFactor) {
            target.origin.y = (size.height - target.size.height) / 2;
        } else if (heightFactor < widthFactor) {
            target.origin.x = (size.width - target.size.width) / 2;
        }
    }
    kit::BitmapContext context(size, kScale);
    context.drawImage(*image, target);
    return context.makeImage();
}

bool SDWebCacheCategory::picturesSettled()
{
    // Settled when no read is outstanding and the last fade has run out.
    return underWay().reads == 0 && kit::Clock::now() >= underWay().fadesEnd;
}

void SDWebCacheCategory::setFetcher(Fetcher fetcher)
{
    // An empty fetcher restores the default reader.
    currentFetcher() = fetcher ? std::move(fetcher) : Fetcher(readWithURLReader);
    // What failed from the old source says nothing of the new one.
    failedAddresses().clear();
}

bool SDWebCacheCategory::isReadableAddress(const std::string& url)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && startsWithIgnoringCase(url, scheme)) {
            return true;
        }
    }
    return false;
}

std::string SDWebCacheCategory::cutCacheKey(const std::string& url, kit::Size imageSize)
{
    // "cut:" is no http or https address, so no other form's key is ever one.
    std::ostringstream key;
    // The key holds width, height and screen scale, so one address cut to other sizes or on other
    // screens caches apart. Example: 60 by 80 on a scale-2 screen gives "cut:60x80@2 " followed by
    // the address.
    key << "cut:" << imageSize.width << 'x' << imageSize.height << '@' << kit::Device::current().screenScale()
        << ' ' << url;
    return key.str();
}
