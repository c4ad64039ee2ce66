/*
 * Encodes Values as binary property lists through libplist, and decodes either format back,
 * screening the bytes before libplist sees them. decode first runs unsafeForLibplist. Bytes that
 * read as a binary layout are checked for NUL characters in texts and for reference chains too
 * deep or cyclic; any other bytes get a tag scan of their XML nesting. Only then does libplist
 * parse, and Decoder turns its nodes into Values, stopping past kMaxDepth. storableValue and
 * storableText apply the same text, integer and depth rules that Decoder applies on reading, so
 * what is kept matches what is read back.
 */
#include "Foundation/PropertyList.h"

#include "Foundation/Text.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace kit {

namespace {

// Frees a whole libplist tree through its root on every path out of encode and decode.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// libplist hands out its texts and bytes in malloc'd buffers.
struct MallocDeleter {
    void operator()(void* buffer) const { std::free(buffer); }
};
template<typename T>
using MallocHandle = std::unique_ptr<T, MallocDeleter>;

// Builds the libplist node for a value, recursing into containers. Nothing and null give a null
// node, which both container cases skip, so such an entry leaves its key or index out instead of
// storing an empty item.
plist_t toPlist(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool:
        return plist_new_bool(value.boolValue() ? 1 : 0);
    case Value::Kind::Integer:
        return plist_new_uint(static_cast<std::uint64_t>(value.longLongValue()));
    case Value::Kind::Double:
        return plist_new_real(value.doubleValue());
    case Value::Kind::Text:
        return plist_new_string(value.stringValue().c_str());
    case Value::Kind::Data: {
        // The bytes are held in a local, so the pointer passed stays valid for the call.
        Bytes bytes = value.dataValue();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Kind::Dictionary: {
        plist_t dictionary = plist_new_dict();
        for (const std::string& key : value.keys()) {
            if (plist_t item = toPlist(value[key]))
                plist_dict_set_item(dictionary, key.c_str(), item);
        }
        return dictionary;
    }
    case Value::Kind::List: {
        plist_t array = plist_new_array();
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (plist_t item = toPlist(value[index]))
                plist_array_append_item(array, item);
        }
        return array;
    }
    case Value::Kind::Nothing:
    case Value::Kind::Null:
        break;
    }
    return nullptr;
}

// A text as a property list keeps it: well-formed UTF-8 (ill-formed bytes
// become U+FFFD, which libplist would otherwise mangle when it writes the
// text as UTF-16) that ends at its first NUL character.
std::string storableText(std::string_view text)
{
    // Cut at the first NUL, then rebuilt from its code points; that round trip is what replaces
    // ill-formed bytes. For example, "ab\0cd" keeps "ab".
    return Text::fromCodePoints(Text::codePoints(text.substr(0, text.find('\0'))));
}

// What a property list can hold of `value`: nulls removed, and containers
// nested beyond kMaxDepth dropped, since a file holding them could not be read
// back.
Value storableValue(const Value& value, int depth)
{
    // depth counts containers from the root's values at 0. A container reached at depth 256 or
    // more is dropped, so a value keeps at most 256 levels, depths 0 through 255.
    switch (value.kind()) {
    case Value::Kind::Nothing:
    case Value::Kind::Null:
        return {};
    case Value::Kind::Dictionary: {
        if (depth >= PropertyList::kMaxDepth)
            return {};
        Value dictionary = Value::dictionary();
        for (const std::string& key : value.keys())
            dictionary.set(storableText(key), storableValue(value[key], depth + 1));
        return dictionary;
    }
    case Value::Kind::List: {
        if (depth >= PropertyList::kMaxDepth)
            return {};
        Value list = Value::list();
        for (std::size_t index = 0; index < value.size(); ++index) {
            // Items that come back as nothing (nulls, too-deep containers) are left out, so later
            // items move up an index.
            if (Value item = storableValue(value[index], depth + 1))
                list.append(std::move(item));
        }
        return list;
    }
    case Value::Kind::Integer:
        // Rebuilt from longLongValue, which fixes the stored number at what a 64-bit signed
        // integer holds.
        return Value(value.longLongValue());
    case Value::Kind::Text: {
        std::string text = value.stringValue();
        return Value(storableText(text));
    }
    default:
        // Bools, doubles and data pass through unchanged.
        return value;
    }
}

// libplist reads nested containers recursively, without a limit, so a file
// of a few megabytes nesting a hundred thousand lists would overflow the
// stack. The nesting is measured first, without recursion, and a file nested
// much deeper than anything this store keeps is refused as damaged.
constexpr std::size_t kMaxFileNesting = PropertyList::kMaxDepth + 8;

// Scans every '<' and counts opening array or dict tags. The character after the name must end the
// name, so "<arrays>" is not counted, while "<array>" and "<dict attr>" are. A self-closing
// "<array/>" adds nothing, and a close lowers the depth but never below zero. For example,
// "<dict><array/></dict>" peaks at 1.
bool xmlNestsTooDeeply(std::string_view bytes)
{
    std::size_t depth = 0;
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        std::string_view tag = bytes.substr(at + 1);
        bool closing = tag.starts_with('/');
        if (closing)
            tag.remove_prefix(1);
        std::size_t nameLength = tag.starts_with("array") ? 5 : tag.starts_with("dict") ? 4 : 0;
        if (nameLength == 0 || tag.size() == nameLength)
            continue;
        char after = tag[nameLength];
        if (after != '>' && after != '/' && !std::isspace(static_cast<unsigned char>(after)))
            continue;
        std::size_t end = tag.find('>');
        // The tag is self-closing when the character before its first '>' is '/'.
        bool selfClosing = end != std::string_view::npos && end > 0 && tag[end - 1] == '/';
        if (closing)
            depth -= depth > 0 ? 1 : 0;
        else if (!selfClosing && ++depth > kMaxFileNesting)
            return true;
    }
    return false;
}

// The trailer and object table of a binary property list, enough to follow
// the references between objects. Anything out of bounds is left for
// libplist to reject.
class BinaryPlistLayout {
public:
    // The last 32 bytes are the trailer. Byte 6 is the offset width, byte 7 the reference width,
    // then three 8-byte big-endian numbers: object count, top object and offset table start. A
    // width of zero or a table past the trailer is refused.
    static std::optional<BinaryPlistLayout> read(std::string_view bytes)
    {
        constexpr std::string_view kMagic = "bplist00";
        constexpr std::size_t kTrailerBytes = 32;
        if (!bytes.starts_with(kMagic) || bytes.size() < kMagic.size() + kTrailerBytes)
            return std::nullopt;
        BinaryPlistLayout layout(bytes);
        layout.trailer_ = bytes.size() - kTrailerBytes;
        layout.offsetWidth_ = static_cast<std::uint8_t>(bytes[layout.trailer_ + 6]);
        layout.referenceWidth_ = static_cast<std::uint8_t>(bytes[layout.trailer_ + 7]);
        std::uint64_t tableOffset = 0;
        if (!layout.number(layout.trailer_ + 8, 8, layout.objectCount_)
            || !layout.number(layout.trailer_ + 16, 8, layout.topObject_)
            || !layout.number(layout.trailer_ + 24, 8, tableOffset))
            return std::nullopt;
        if (layout.offsetWidth_ == 0 || layout.referenceWidth_ == 0 || tableOffset > layout.trailer_)
            return std::nullopt;
        layout.tableOffset_ = tableOffset;
        // The count is clamped to the table entries that fit before the trailer: with the trailer
        // at 100, the table at 90 and width 2, at most 5 objects.
        layout.objectCount_ = std::min<std::uint64_t>(layout.objectCount_,
                                                      (layout.trailer_ - tableOffset) / layout.offsetWidth_);
        return layout;
    }

    std::uint64_t objectCount() const { return objectCount_; }
    std::uint64_t topObject() const { return topObject_; }

    // Where an object's marker is, if inside the object area.
    std::optional<std::size_t> objectOffset(std::uint64_t object) const
    {
        std::uint64_t offset = 0;
        // Reads the object's entry in the offset table. An offset at or past the trailer is
        // refused, which keeps bytes_[*offset] in header within the bytes.
        if (object >= objectCount_ || !number(tableOffset_ + object * offsetWidth_, offsetWidth_, offset)
            || offset >= trailer_)
            return std::nullopt;
        return static_cast<std::size_t>(offset);
    }

    // An object's type (the marker's high nibble), element count and where
    // its contents start.
    struct Header {
        unsigned type = 0;
        std::uint64_t count = 0;
        std::size_t contents = 0;
    };

    std::optional<Header> header(std::uint64_t object) const
    {
        std::optional<std::size_t> offset = objectOffset(object);
        if (!offset)
            return std::nullopt;
        auto marker = static_cast<std::uint8_t>(bytes_[*offset]);
        // The marker's low nibble is the count; 0x0F means the count follows as an integer object,
        // marker 0x1n with 2^n bytes. For example, 0xAF 0x11 0x01 0x2C is a list of 300, whose
        // contents start 4 bytes after the marker.
        Header header {static_cast<unsigned>(marker >> 4), marker & 0x0Fu, *offset + 1};
        if (header.count == 0x0F) {
            std::uint64_t countMarker = 0;
            if (!number(header.contents, 1, countMarker) || (countMarker >> 4) != 0x1)
                return std::nullopt;
            std::size_t width = std::size_t {1} << (countMarker & 0x0F);
            if (!number(header.contents + 1, width, header.count))
                return std::nullopt;
            header.contents += 1 + width;
        }
        return header;
    }

    // The objects a list, set or dictionary refers to.
    std::vector<std::uint64_t> references(const Header& header) const
    {
        std::vector<std::uint64_t> found;
        // 0xA is a list, 0xC a set and 0xD a dictionary. A dictionary holds its key references and
        // then its value references, hence twice its count.
        bool container = header.type == 0xA || header.type == 0xC || header.type == 0xD;
        if (!container)
            return found;
        std::uint64_t count = header.type == 0xD ? header.count * 2 : header.count;
        // Only references that fit before the trailer are read; a contents offset past it yields
        // none.
        std::uint64_t room = header.contents < trailer_ ? (trailer_ - header.contents) / referenceWidth_ : 0;
        count = std::min(count, room);
        for (std::uint64_t index = 0; index < count; ++index) {
            std::uint64_t reference = 0;
            if (number(header.contents + index * referenceWidth_, referenceWidth_, reference))
                found.push_back(reference);
        }
        return found;
    }

    std::string_view bytes() const { return bytes_; }
    std::size_t trailer() const { return trailer_; }

private:
    explicit BinaryPlistLayout(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    // Reads `width` bytes at `offset` as a big-endian unsigned number: 01 2C with width 2 is 300.
    // Widths outside 1 to 8, or bytes running past the end, give false and leave `value`
    // untouched.
    bool number(std::uint64_t offset, std::size_t width, std::uint64_t& value) const
    {
        if (width == 0 || width > 8 || offset > bytes_.size() || bytes_.size() - offset < width)
            return false;
        value = 0;
        for (std::size_t index = 0; index < width; ++index)
            value = (value << 8) | static_cast<std::uint8_t>(bytes_[offset + index]);
        return true;
    }

    std::string_view bytes_;
    std::size_t trailer_ = 0;
    std::size_t offsetWidth_ = 0;
    std::size_t referenceWidth_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t tableOffset_ = 0;
};

// The longest chain of references from the top object, followed without
// recursion and remembering each object's own depth, so that shared objects
// are measured once. A reference cycle counts as too deep.
bool binaryNestsTooDeeply(const BinaryPlistLayout& layout)
{
    // This is a depth-first walk with an explicit path. OnPath marks the objects on the current
    // chain, so meeting one again is a cycle. depths holds, for each measured object, the longest
    // chain of containers below it, with a leaf at 0.
    enum class State : std::uint8_t { Unseen, OnPath, Measured };
    std::vector<State> states(layout.objectCount(), State::Unseen);
    std::vector<std::uint16_t> depths(layout.objectCount(), 0);
    struct Step {
        std::uint64_t object;
        std::vector<std::uint64_t> children;
        std::size_t next = 0;
    };
    std::vector<Step> path;

    auto enter = [&](std::uint64_t object) {
        states[object] = State::OnPath;
        std::optional<BinaryPlistLayout::Header> header = layout.header(object);
        path.push_back({object, header ? layout.references(*header) : std::vector<std::uint64_t> {}});
    };

    // A top object outside the table is left for libplist to reject.
    if (layout.topObject() >= layout.objectCount())
        return false;
    enter(layout.topObject());
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.children.size()) {
            states[step.object] = State::Measured;
            std::uint16_t depth = depths[step.object];
            path.pop_back();
            if (!path.empty())
                depths[path.back().object] = std::max<std::uint16_t>(depths[path.back().object], depth + 1);
            continue;
        }
        std::uint64_t child = step.children[step.next++];
        // References outside the table are skipped here and left to libplist.
        if (child >= layout.objectCount())
            continue;
        if (states[child] == State::OnPath)
            return true;
        if (states[child] == State::Measured) {
            // A measured child is not walked again; its known depth is added to the path above it.
            // A path of 3 and a child of depth 262 make 265, past the limit of 264.
            if (path.size() + depths[child] > kMaxFileNesting)
                return true;
            depths[step.object] = std::max<std::uint16_t>(depths[step.object], depths[child] + 1);
            continue;
        }
        if (path.size() + 1 > kMaxFileNesting)
            return true;
        enter(child);
    }
    return false;
}

// libplist asserts, and so aborts the process, when a text or a key of a
// binary property list holds a NUL character. Such a file is not one this
// store wrote, so it is refused as damaged before libplist reads it.
bool binaryHasNulInText(const BinaryPlistLayout& layout)
{
    // Every object in the table is checked, referenced or not. Type 0x5 texts are read in one-byte
    // units, and type 0x6 in two-byte UTF-16 units, where a NUL is both bytes zero. The count is
    // clamped to what fits before the trailer.
    for (std::uint64_t object = 0; object < layout.objectCount(); ++object) {
        std::optional<BinaryPlistLayout::Header> header = layout.header(object);
        if (!header || (header->type != 0x5 && header->type != 0x6) || header->contents >= layout.trailer())
            continue;
        std::size_t unit = header->type == 0x6 ? 2 : 1;
        std::uint64_t available = (layout.trailer() - header->contents) / unit;
        std::string_view text = layout.bytes().substr(header->contents, std::min(header->count, available) * unit);
        for (std::size_t index = 0; index + unit <= text.size(); index += unit) {
            if (text[index] == '\0' && (unit == 1 || text[index + 1] == '\0'))
                return true;
        }
    }
    return false;
}

// Why libplist must not be given `bytes`, or nothing when it may.
std::optional<std::string> unsafeForLibplist(std::string_view bytes)
{
    // Bytes that read as a binary layout get only the binary checks; anything else, whether XML or
    // not a property list at all, gets the XML scan, and libplist judges the rest.
    if (std::optional<BinaryPlistLayout> layout = BinaryPlistLayout::read(bytes)) {
        if (binaryHasNulInText(*layout))
            return "a text holds a NUL character";
        if (binaryNestsTooDeeply(*layout))
            return "nested too deeply";
        return std::nullopt;
    }
    if (xmlNestsTooDeeply(bytes))
        return "nested too deeply";
    return std::nullopt;
}

// Once tooDeep_ is set, every enclosing dictionary and list loop stops. The whole conversion then
// unwinds without reading further, and decode discards the result.
class Decoder {
public:
    bool tooDeep() const { return tooDeep_; }

    // Nothing for the kinds this store never writes (dates, ids).
    Value convert(plist_t node, int depth)
    {
        // A node deeper than kMaxDepth sets the flag and yields nothing.
        if (depth > PropertyList::kMaxDepth) {
            tooDeep_ = true;
            return {};
        }
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return Value(flag != 0);
        }
        case PLIST_UINT: {
            std::uint64_t number = 0;
            plist_get_uint_val(node, &number);
            return Value(static_cast<long long>(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return Value(number);
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // Read texts go through storableText, so they obey the same rules as written ones.
            return Value(storableText(text ? std::string_view(text, length) : std::string_view()));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            // The buffer is freed on return, after Bytes has taken its contents.
            MallocHandle<char> owned(bytes);
            auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            return Value(bytes ? Bytes(begin, begin + length) : Bytes());
        }
        case PLIST_DICT:
            return convertDictionary(node, depth);
        case PLIST_ARRAY:
            return convertArray(node, depth);
        // Dates, ids and other kinds give nothing; convertArray drops them, and in a dictionary
        // the key is set to nothing.
        default:
            return {};
        }
    }

private:
    Value convertDictionary(plist_t node, int depth)
    {
        Value dictionary = Value::dictionary();
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        // The iterator is freed with free when the function returns.
        MallocHandle<void> ownedIterator(iterator);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            MallocHandle<char> ownedKey(key);
            // A null item marks the end of the dictionary; the flag stops the loop after a
            // too-deep child.
            if (!item || tooDeep_)
                break;
            // A key that libplist hands back as null is skipped.
            if (key)
                dictionary.set(storableText(key), convert(item, depth + 1));
        }
        return dictionary;
    }

    // Walked with the list's iterator: reading by index walks the list from
    // its start each time, which made a long list quadratic to load.
    Value convertArray(plist_t node, int depth)
    {
        Value list = Value::list();
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        MallocHandle<void> ownedIterator(iterator);
        while (!tooDeep_) {
            plist_t element = nullptr;
            plist_array_next_item(node, iterator, &element);
            if (!element)
                break;
            Value item = convert(element, depth + 1);
            if (item)
                list.append(std::move(item));
        }
        return list;
    }

    bool tooDeep_ = false;
};

}

std::string PropertyList::encode(const Value& dictionary)
{
    // Anything but a dictionary is written as an empty dictionary.
    PlistHandle root(dictionary.isDictionary() ? toPlist(dictionary) : plist_new_dict());
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    // If plist_to_bin gives no buffer, the result is an empty string.
    std::string encoded(bytes ? bytes : "", bytes ? length : 0);
    plist_to_bin_free(bytes);
    return encoded;
}

// The checks run in a fixed order: empty, too large, unsafe for libplist, unparsable, root not a
// dictionary, too deep. The first that fails sets `error` and ends the decode.
std::optional<Value> PropertyList::decode(std::string_view bytes, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<Value> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.empty())
        return fail("empty file");
    // plist_from_memory is given a 32-bit length, so longer bytes are refused, not cut.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return fail("too large");

    if (std::optional<std::string> unsafe = unsafeForLibplist(bytes)) {
        if (error)
            *error = *unsafe;
        return std::nullopt;
    }

    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &parsed);
    PlistHandle root(parsed);
    if (!root)
        return fail("not a property list");
    if (plist_get_node_type(root.get()) != PLIST_DICT)
        return fail("not a dictionary");

    // The root's entries are at depth 0, as the values that withoutNulls
    // measures.
    Decoder decoder;
    Value dictionary = decoder.convert(root.get(), -1);
    if (decoder.tooDeep())
        return fail("nested too deeply");
    return dictionary;
}

// Starts at depth 0, the depth Decoder gives the root's values, so a value that passes here also
// passes on reading. A null or nothing at the top gives nothing.
Value PropertyList::withoutNulls(const Value& value)
{
    return storableValue(value, 0);
}

}
