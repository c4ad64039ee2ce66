// What a PNG full of compressed text chunks costs to decode, in the service
// (service::PngCodec, as an upload is decoded) and in the client
// (kit::Image::decode, as a picture from the network is): a 640 × 1136
// screenshot plain, with a few short texts as an image editor writes them,
// with as many zTXt chunks as the chunk budget allows and with 541 of them
// (4.17 MB on the wire), each chunk inflating to 7.9 MB of zeros. The
// counter "decoded" is 1 when a picture came out, 0 when it was refused.
#include "Graphics/Image.h"
#include "store/PictureIntake.h"
#include "store/PngChunkBudget.h"
#include "store/PngCodec.h"
#include "support/PngTextChunks.h"

#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

namespace {

constexpr std::size_t kTextBytes = 7'900'000;
constexpr std::size_t kBombChunks = 541;

std::string screenshot()
{
    service::DecodedPicture picture;
    picture.size = {640, 1136};
    for (int y = 0; y < picture.size.height; ++y) {
        for (int x = 0; x < picture.size.width; ++x) {
            picture.pixels.push_back(static_cast<unsigned char>(x));
            picture.pixels.push_back(static_cast<unsigned char>(y));
            picture.pixels.push_back(static_cast<unsigned char>(x ^ y));
        }
    }
    return service::PngCodec::encode(picture);
}

const std::string& picture(int which)
{
    static const std::vector<std::string> pictures = [] {
        const auto plain = screenshot();
        return std::vector<std::string>{
            plain,
            pngWithTexts(plain, PngTextKind::Plain, 3, 40),
            // The picture carries one ancillary chunk of its own (sRGB).
            pngWithTexts(plain, PngTextKind::Compressed, service::PngChunkBudget::kMostAncillaryChunks - 1, kTextBytes),
            pngWithTexts(plain, PngTextKind::Compressed, kBombChunks, kTextBytes),
        };
    }();
    return pictures[static_cast<std::size_t>(which)];
}

void nameCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"picture"})->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
}

void serviceDecode(benchmark::State& state)
{
    const auto& bytes = picture(static_cast<int>(state.range(0)));
    bool decoded = false;
    for (auto _ : state) {
        const auto result = service::PngCodec::decode(bytes, service::PictureIntake::kBounds);
        decoded = std::holds_alternative<service::DecodedPicture>(result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["decoded"] = decoded ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void clientDecode(benchmark::State& state)
{
    const auto& text = picture(static_cast<int>(state.range(0)));
    const kit::Bytes bytes(text.begin(), text.end());
    bool decoded = false;
    for (auto _ : state) {
        const auto image = kit::Image::decode(bytes);
        decoded = image != nullptr;
        benchmark::DoNotOptimize(image);
    }
    state.counters["decoded"] = decoded ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

}

BENCHMARK(serviceDecode)->Apply(nameCases);
BENCHMARK(clientDecode)->Apply(nameCases);
