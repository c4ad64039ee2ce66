/*
 * Keeps measured sizes in an ordered map under a mutex, keyed by text, font weight and point size,
 * width, break mode and line count. find() and remember() build the key before taking the lock, so
 * only the map access is serialised.
 */
#include "Graphics/TextSizeCache.h"

namespace kit {

namespace {

// A width no text reaches: "no width limit" in a key.
constexpr double kUnlimitedWidth = -1;

}

TextSizeCache::Key TextSizeCache::keyOf(const Question& question)
{
    // The font enters the key only through its weight and point size; a missing width becomes -1.
    return {std::string(question.text), question.font.weight(), question.font.pointSize(),
            question.maxWidth.value_or(kUnlimitedWidth), question.mode, question.maxLines};
}

std::optional<Size> TextSizeCache::find(const Question& question) const
{
    const Key key = keyOf(question);
    std::lock_guard lock(mutex_);
    const auto found = answers_.find(key);
    if (found == answers_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void TextSizeCache::remember(const Question& question, Size size)
{
    Key key = keyOf(question);
    std::lock_guard lock(mutex_);
    // A full map is emptied completely rather than trimmed, so it holds one answer right after
    // this insert.
    if (answers_.size() >= kMaxEntries) {
        answers_.clear();
    }
    // insert_or_assign replaces an earlier answer to the same question.
    answers_.insert_or_assign(std::move(key), size);
}

std::size_t TextSizeCache::size() const
{
    std::lock_guard lock(mutex_);
    return answers_.size();
}

}
