#pragma once

#include "Graphics/Color.h"
#include "Graphics/DownscaledCopy.h"
#include "Graphics/Geometry.h"
#include "Graphics/SurfaceHandle.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// A picture: pixels, the scale they were made for (2 for "@2x" pictures) and,
// for a stretchable picture, the caps that keep their size when it is drawn
// larger. Its size in points is its size in pixels divided by its scale.
//
// An image is immutable and shared: every operation hands out a
// std::shared_ptr<const Image>, and operations that change something
// (stretchable, scaledTo, cropped) return a new image. Images may be
// decoded, read and drawn from any thread.
//
// Named images come from the resource folders (searchPaths(): by default the
// Bundle's, the PNGs generated at build time, then the source Resources/
// folder). A name may
// carry ".png" or not. On a screen of scale 2 "name@2x.png" is preferred and
// "name.png" is the fallback; on a screen of scale 1 the other way round. A
// name that says "@2x" itself is taken as it is, at scale 2. Named images are
// cached for the whole run, as the platform did.
//
// Decoding takes PNG and JPEG bytes and refuses pictures of more than
// kMaxDecodedPixels pixels; bytes that are not a whole picture give nullptr,
// never a crash.
namespace kit {

using Bytes = std::vector<std::uint8_t>;

class Image {
    class Key {
        friend class Image;
        Key() = default;
    };

public:
    // 4096 × 4096: 64 MB of pixels.
    static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{4096} * 4096;

    static std::shared_ptr<const Image> named(std::string_view name, double screenScale);
    static std::vector<std::filesystem::path> searchPaths();
    // Replaces the folders named images are looked up in, in order, and
    // forgets the cached named images.
    static void setSearchPaths(std::vector<std::filesystem::path> paths);
    static std::vector<std::filesystem::path> defaultSearchPaths();

    static std::shared_ptr<const Image> decode(std::span<const std::uint8_t> bytes, double scale = 1,
                                               std::int64_t maxPixels = kMaxDecodedPixels);
    // A PNG or JPEG file; "@2x" in the file name gives scale 2.
    static std::shared_ptr<const Image> fromFile(const std::filesystem::path& path);
    // A copy of the pixels of an image surface (any cairo image format).
    static std::shared_ptr<const Image> fromSurface(cairo_surface_t* surface, double scale);
    // One pixel of the colour at scale 1; buttons stretch it over a state's
    // background.
    static std::shared_ptr<const Image> withColor(Color color);

    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // The caps in points; all zero for an ordinary image.
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isStretchable() const { return !capInsets_.isZero(); }

    // The platform's stretchable image: a left cap of leftCapWidth points, a
    // right cap of the rest of the width less one point, and the one point
    // between them stretched; likewise from the top. A cap of 0 leaves that
    // direction without caps (the whole picture stretches).
    std::shared_ptr<const Image> stretchable(double leftCapWidth, double topCapHeight) const;
    std::shared_ptr<const Image> resizable(EdgeInsets capInsets) const;

    // The picture drawn stretched into exactly `size` points at `scale`.
    std::shared_ptr<const Image> scaledTo(Size size, double scale = 1) const;
    // The pixels inside `pixelRect` (rounded outwards, limited to the
    // picture), at this image's scale; nullptr when nothing is left.
    std::shared_ptr<const Image> cropped(Rect pixelRect) const;

    Bytes pngData() const;
    // quality from 0 (smallest) to 1 (best); alpha is dropped.
    Bytes jpegData(double quality) const;

    // The colour of one pixel, not premultiplied; clear outside the picture.
    Color pixelAt(int x, int y) const;

    // The pixels, as an ARGB32 cairo image surface, for drawing only.
    cairo_surface_t* surface() const { return surface_.get(); }
    // The pixels scaled down to pixelWidth × pixelHeight for drawing the
    // picture smaller than it is: made once per size and kept with the
    // image, so a picture redrawn in every frame is scaled once.
    SurfaceHandle downscaledSurface(int pixelWidth, int pixelHeight) const;
    int downscaledCopyCount() const { return downscaled_.copiesMade(); }

    Image(Key, SurfaceHandle surface, double scale, EdgeInsets capInsets);

private:
    SurfaceHandle surface_;
    double scale_;
    EdgeInsets capInsets_;
    mutable DownscaledCopy downscaled_;
};

}
