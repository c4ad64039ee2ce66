#pragma once

#include "Graphics/Font.h"
#include "Graphics/TextStyle.h"

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _PangoContext PangoContext;

// Texts laid out for drawing, kept so that a text drawn again in the same box
// (font, width, line breaking, kept lines, alignment) at the same device
// scale is not laid out again, and so that views showing the same text share
// one layout.
//
// A kept layout needs a pango context that never changes: BitmapContext
// updates its own context to the cairo transform before every text, and pango
// lays out again every layout of a context that changed. So the cache makes a
// context of its own for each device scale, set up exactly as a
// BitmapContext's context is at that scale, and never touches it again; a
// layout from the cache therefore draws pixel for pixel as a fresh one would.
//
// Pango's font maps are per thread, so each thread has its own cache. A cache
// holds at most kCapacity layouts, forgetting the least recently used first,
// and contexts for at most kScaleCapacity device scales (an animated scale
// asks for a new one every frame); a layout keeps its own context alive, so
// forgetting either never breaks a layout in use.
namespace kit {

class PangoTextLayout;

class TextLayoutCache {
public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr std::size_t kScaleCapacity = 8;

    // How a text is laid out: without a width it is one unwrapped line.
    struct Box {
        Font font;
        std::optional<double> width;
        LineBreakMode mode = LineBreakMode::WordWrap;
        int maxLines = 0;
        TextAlignment alignment = TextAlignment::Left;

        bool operator==(const Box&) const = default;
    };

    // The linear part of the transform from points to pixels. Moving a text
    // does not change its layout, so the translation is left out.
    struct Scale {
        double xx = 1;
        double yx = 0;
        double xy = 0;
        double yy = 1;

        bool operator==(const Scale&) const = default;
    };

    static TextLayoutCache& forThisThread();

    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // The layout of `text` in `box` for drawing at `scale`: a kept one when
    // there is one, else a new one, which is kept.
    std::shared_ptr<const PangoTextLayout> layout(std::string_view text, const Box& box, const Scale& scale);

    std::size_t size() const { return entries_.size(); }
    // Lets go of every kept layout; tests start from none.
    void clear();

private:
    struct Key {
        std::string text;
        Box box;
        Scale scale;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const PangoTextLayout> layout;
    };
    struct ContextDeleter {
        void operator()(PangoContext* context) const;
    };
    struct ScaledContext {
        Scale scale;
        std::unique_ptr<PangoContext, ContextDeleter> context;
    };

    PangoContext* contextFor(const Scale& scale);
    static std::unique_ptr<PangoContext, ContextDeleter> makeContext(const Scale& scale);

    // Most recently used first.
    std::list<Entry> entries_;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    // Most recently made last.
    std::vector<ScaledContext> contexts_;
};

}
