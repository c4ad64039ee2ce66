#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Puts remote pictures into image views: every picture that comes from the
// web service (task icons, prize pictures, avatars, photos of posts) goes
// through these static functions, which take the image view as their first
// argument (the platform added them to its image view as a category).
//
// A call shows the placeholder at once. A picture in the shared cache
// (CustomObject) is shown before the call returns, without a fade. Otherwise
// the address is read on a global queue, decoded there, and on the main queue
// stored in the cache and faded in over kit::ImageView::kFadeSeconds. The
// three flags of the original are enums:
//   - RefreshCache is accepted and has no effect: a cached picture is always
//     shown from the cache;
//   - NeedSetViewContentMode::Yes centres the placeholder at its own size and
//     lets the picture fill the view (aspect fill for the finish forms);
//   - NeedBgColor::Yes shows a light grey background while the picture loads.
// A non-zero image size first gives the view that size, keeping its origin,
// and shows a larger placeholder scaled down to fit in it.
//
// What the loading promises:
//   - only http and https addresses are read; an empty or other address
//     leaves the placeholder and reads nothing;
//   - a read gives up after kReadTimeoutSeconds and kMaxDownloadBytes, and a
//     picture of more than kMaxDecodedPixels pixels is refused;
//   - bytes that give no picture leave the placeholder and store nothing;
//   - an address whose read gave no picture is not read again for
//     kFailureMemorySeconds: the rows that show it keep their placeholder;
//   - a view shows only the picture of the address it was given last: a
//     load for an earlier address that ends later is stored in the cache but
//     not shown (nor does it call its finish block);
//   - the cut form keeps its cut pictures under a key of its own (the
//     address, the size and the screen scale), so the other forms never show
//     a cut picture and the cut form never shows an uncut one.
//
// Call these on the main thread. The reads run through a fetcher: by default
// kit::URLReader; tests install their own with setFetcher().
class SDWebCacheCategory {
public:
    enum class RefreshCache { No, Yes };
    enum class NeedSetViewContentMode { No, Yes };
    enum class NeedBgColor { No, Yes };

    // Answers the bytes at an address, or nothing. Called on a global queue.
    using Fetcher = std::function<std::optional<kit::Bytes>(const std::string& url)>;
    using LoadingFinish = std::function<void()>;

    static constexpr double kReadTimeoutSeconds = 20;
    static constexpr double kFailureMemorySeconds = 60;
    static constexpr std::size_t kMaxDownloadBytes = std::size_t{10} * 1024 * 1024;
    // 2048 × 2048: 16 MiB decoded, half the cache.
    static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{2048} * 2048;
    static constexpr kit::Color kLoadingBackground = kit::Color::rgb(240, 240, 240);
    static constexpr kit::Color kFinishLoadingBackground = kit::Color::rgb(230, 230, 230);

    // Forwarding forms, as the table of the original has them.
    static void setImageWithURL(kit::ImageView& view, const std::string& url);
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh);
    // Content mode and grey background on, no size.
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                std::shared_ptr<const kit::Image> placeholder);
    // Content mode and grey background on.
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize);
    // Content mode on, no size.
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                NeedBgColor needBgColor, std::shared_ptr<const kit::Image> placeholder);
    // No size.
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                std::shared_ptr<const kit::Image> placeholder);

    // The main form.
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize);

    // The finish forms: as the main form, but the placeholder is not scaled
    // down (the view only takes the size), the grey is
    // kFinishLoadingBackground, the picture fills the view by aspect fill,
    // the background is not cleared, and `finish` (when given) is called
    // once the picture shows.
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                std::shared_ptr<const kit::Image> placeholder, LoadingFinish finish);
    static void setImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize,
                                LoadingFinish finish);

    // The cut form: as the main form, with the loaded picture cut to
    // `imageSize` by CompressImage::imageWithCutImage().
    static void setCutImageWithURL(kit::ImageView& view, const std::string& url, RefreshCache refresh,
                                   NeedSetViewContentMode needSetViewContentMode, NeedBgColor needBgColor,
                                   std::shared_ptr<const kit::Image> placeholder, kit::Size imageSize);

    // Forgets the load under way for the view, so that a picture it was
    // waiting for is stored in the cache but not shown: a reused cell calls
    // it before it shows a picture of its own in place of a remote one.
    static void cancelCurrentImageLoad(kit::ImageView& view);

    // The picture scaled, proportions kept, to fit in `size` and centred
    // along the other axis, in a bitmap of exactly `size` at scale 1 whose
    // rest stays transparent. nullptr for a null picture or a size that
    // makes no bitmap.
    static std::shared_ptr<const kit::Image> imageByScalingToSize(kit::Size size,
                                                                  const std::shared_ptr<const kit::Image>& image);

    // Replaces the fetcher, forgetting the addresses that failed; an empty
    // one restores the default.
    static void setFetcher(Fetcher fetcher);
    // Whether every read started has come back to the main queue (with its
    // picture or its failure) and the last picture has faded in: a
    // screenshot waits for this.
    static bool picturesSettled();
    // True for an http or https address (the scheme in any case).
    static bool isReadableAddress(const std::string& url);
    // The cache key the cut form stores its pictures under.
    static std::string cutCacheKey(const std::string& url, kit::Size imageSize);

private:
    enum class Form { Main, Cut, Finish };
    struct Options {
        Form form;
        NeedSetViewContentMode needSetViewContentMode;
        NeedBgColor needBgColor;
        kit::Size imageSize;
        LoadingFinish finish;
    };

    static void load(kit::ImageView& view, const std::string& url, std::shared_ptr<const kit::Image> placeholder,
                     Options options);
    static void showPlaceholder(kit::ImageView& view, std::shared_ptr<const kit::Image> placeholder,
                                const Options& options);
    static void startRead(kit::ImageView& view, const std::string& url, const std::string& key, Options options);
    static void showPicture(kit::ImageView& view, std::shared_ptr<const kit::Image> picture, const Options& options,
                            kit::ImageTransition transition);
};
