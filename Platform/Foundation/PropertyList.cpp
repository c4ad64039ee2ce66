#include "Foundation/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace kit {

namespace {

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

// What a property list can hold of `value`: nulls removed, and containers
// nested beyond kMaxDepth dropped, since a file holding them could not be read
// back.
Value storableValue(const Value& value, int depth)
{
    switch (value.kind()) {
    case Value::Kind::Nothing:
    case Value::Kind::Null:
        return {};
    case Value::Kind::Dictionary: {
        if (depth >= PropertyList::kMaxDepth)
            return {};
        Value dictionary = Value::dictionary();
        for (const std::string& key : value.keys())
            dictionary.set(key, storableValue(value[key], depth + 1));
        return dictionary;
    }
    case Value::Kind::List: {
        if (depth >= PropertyList::kMaxDepth)
            return {};
        Value list = Value::list();
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (Value item = storableValue(value[index], depth + 1))
                list.append(std::move(item));
        }
        return list;
    }
    default:
        return value;
    }
}

class Decoder {
public:
    bool tooDeep() const { return tooDeep_; }

    // Nothing for the kinds this store never writes (dates, ids).
    Value convert(plist_t node, int depth)
    {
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
            char* text = nullptr;
            plist_get_string_val(node, &text);
            MallocHandle<char> owned(text);
            return Value(std::string(text ? text : ""));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            MallocHandle<char> owned(bytes);
            auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            return Value(bytes ? Bytes(begin, begin + length) : Bytes());
        }
        case PLIST_DICT:
            return convertDictionary(node, depth);
        case PLIST_ARRAY:
            return convertArray(node, depth);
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
        MallocHandle<void> ownedIterator(iterator);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            MallocHandle<char> ownedKey(key);
            if (!item || tooDeep_)
                break;
            if (key)
                dictionary.set(key, convert(item, depth + 1));
        }
        return dictionary;
    }

    Value convertArray(plist_t node, int depth)
    {
        Value list = Value::list();
        std::uint32_t count = plist_array_get_size(node);
        for (std::uint32_t index = 0; index < count && !tooDeep_; ++index) {
            Value item = convert(plist_array_get_item(node, index), depth + 1);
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
    PlistHandle root(dictionary.isDictionary() ? toPlist(dictionary) : plist_new_dict());
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    std::string encoded(bytes ? bytes : "", bytes ? length : 0);
    plist_to_bin_free(bytes);
    return encoded;
}

std::optional<Value> PropertyList::decode(std::string_view bytes, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<Value> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.empty())
        return fail("empty file");
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return fail("too large");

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

Value PropertyList::withoutNulls(const Value& value)
{
    return storableValue(value, 0);
}

}
