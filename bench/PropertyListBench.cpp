#include "Foundation/PropertyList.h"
#include "Foundation/Value.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <string>

// Reading a settings file with one list of 100,000 texts: the store's own
// decoding (libplist's parse and the conversion to values) beside libplist's
// parse alone, which is the floor. The two should stay within a small factor
// of each other; the conversion once read a list element by element from its
// start, which made this file take seconds.
namespace {

constexpr int kElements = 100000;

std::string settingsWithALongList()
{
    kit::Value list = kit::Value::list();
    for (int index = 0; index < kElements; ++index)
        list.append("item " + std::to_string(index));
    kit::Value settings = kit::Value::dictionary();
    settings.set("list", list);
    return kit::PropertyList::encode(settings);
}

void PropertyListDecodeLongList(benchmark::State& state)
{
    const std::string bytes = settingsWithALongList();
    for (auto _ : state) {
        auto decoded = kit::PropertyList::decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["elements"] = kElements;
}
BENCHMARK(PropertyListDecodeLongList)->Unit(benchmark::kMillisecond);

void PropertyListLibplistParseLongList(benchmark::State& state)
{
    const std::string bytes = settingsWithALongList();
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    state.counters["elements"] = kElements;
}
BENCHMARK(PropertyListLibplistParseLongList)->Unit(benchmark::kMillisecond);

}
