// What picture bombs cost beside a normal picture of the same size, in the
// service and in the client. The counter "decoded" is 1 when a picture came
// out, 0 when it was refused.
//
// serviceDecode, clientDecode: a PNG full of compressed text chunks,
// decoded as an upload is (service::PngCodec) and as a picture from the
// network is (kit::Image::decode, the task icons' path): a 640 × 1136
// screenshot plain, with a few short texts as an image editor writes them,
// with as many zTXt chunks as the chunk budget allows and with 541 of them
// (4.17 MB on the wire), each chunk inflating to 7.9 MB of zeros.
//
// serviceDataBomb, clientDataBomb: a 640 × 640 RGB picture plain (0) and
// with 4 GiB of zeros in its one data stream after its rows (1, 4.2 MB on
// the wire), decoded the same two ways.
//
// clientScanBomb: a 2048 × 2048 progressive grey JPEG of 11 scans (0) and
// of 704 (1, one scan for each bit of each coefficient), decoded as a
// picture from the network is.
//
// serviceHeaderRefusal: pictures that an upload's rule refuses by their
// header, taken as an upload takes them (service::PictureIntake: the header
// judged, then the picture decoded and encoded again), beside the same
// picture taken by an upload without that rule: a blank 2340 × 2340 PNG
// (0, 1 as a screenshot) and a 2048 × 2732 progressive JPEG of 64 scans
// (2, 3 as a photo comment).
//
// serviceBoundedDecode, clientBoundedDecode: what the bounds cost a normal
// picture, the 640 × 1136 screenshot: decoded by the bounded decoder, its
// chunks walked and its data inflated once, a row at a time, and by its
// floor, a plain libpng decode of the same file to the same pixels
// (libpng's simplified reader to RGB in the service, cairo's own reader in
// the client), in turn in the same loop; the counters give the CPU time of
// each a decode ("bounded_ms", "floor_ms") and their "ratio".
#include "Graphics/Image.h"
#include "Graphics/PngCodec.h"
#include "domain/CommunityPhotos.h"
#include "domain/TaskProgress.h"
#include "store/PictureIntake.h"
#include "store/PngChunkBudget.h"
#include "store/PngCodec.h"
#include "support/PngData.h"
#include "support/PngTextChunks.h"
#include "support/ProgressiveJpeg.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <png.h>

#include <cstring>
#include <ctime>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr std::size_t kTextBytes = 7'900'000;
constexpr std::size_t kBombChunks = 541;
constexpr PngLayout kDataBombLayout{.width = 640, .height = 640};
constexpr std::uint64_t kDataBombZeros = std::uint64_t{4} * 1024 * 1024 * 1024;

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

const std::string& dataPicture(int which)
{
    static const std::vector<std::string> pictures{
        pngWithData(kDataBombLayout),
        pngWithData(kDataBombLayout, {.trailingZeros = kDataBombZeros}),
    };
    return pictures[static_cast<std::size_t>(which)];
}

// An upload's picture and the rule it is taken with, if any.
struct RuledPicture {
    std::string bytes;
    service::PictureRule rule;
};

const RuledPicture& headerRefused(int which)
{
    static const std::vector<RuledPicture> uploads = [] {
        const auto square = [] {
            service::DecodedPicture blank;
            blank.size = {2340, 2340};
            blank.pixels.assign(std::size_t{2340} * 2340 * 3, 0);
            return service::PngCodec::encode(blank);
        }();
        const auto tall = progressiveJpeg(2048, 2732, service::JpegCodec::kDefaultMostScans);
        return std::vector<RuledPicture>{
            {square, {}},
            {square, service::TaskProgress::screenshotHeaderRefusal},
            {tall, {}},
            {tall, service::CommunityPhotos::checkHeader},
        };
    }();
    return uploads[static_cast<std::size_t>(which)];
}

void nameCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"picture"})->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
}

void namePairs(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"picture"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

void decodeInService(benchmark::State& state, const std::string& bytes)
{
    bool decoded = false;
    for (auto _ : state) {
        const auto result = service::PngCodec::decode(bytes, service::PictureIntake::kBounds);
        decoded = std::holds_alternative<service::DecodedPicture>(result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["decoded"] = decoded ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void decodeInClient(benchmark::State& state, const std::string& text)
{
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

void serviceDecode(benchmark::State& state)
{
    decodeInService(state, picture(static_cast<int>(state.range(0))));
}

void clientDecode(benchmark::State& state)
{
    decodeInClient(state, picture(static_cast<int>(state.range(0))));
}

void serviceDataBomb(benchmark::State& state)
{
    decodeInService(state, dataPicture(static_cast<int>(state.range(0))));
}

void clientDataBomb(benchmark::State& state)
{
    decodeInClient(state, dataPicture(static_cast<int>(state.range(0))));
}

void clientScanBomb(benchmark::State& state)
{
    static const std::vector<std::string> pictures{
        progressiveJpeg(2048, 2048, 11),
        progressiveJpeg(2048, 2048, kProgressiveJpegMostScans),
    };
    decodeInClient(state, pictures[static_cast<std::size_t>(state.range(0))]);
}

void serviceHeaderRefusal(benchmark::State& state)
{
    const auto& upload = headerRefused(static_cast<int>(state.range(0)));
    bool decoded = false;
    for (auto _ : state) {
        service::PictureBudget budget;
        const auto admitted = service::PictureIntake::admit(upload.bytes, budget, upload.rule);
        const auto* header = std::get_if<service::PictureHeader>(&admitted);
        decoded = header && std::holds_alternative<service::UploadedImage>(service::PictureIntake::accept(0, upload.bytes, *header));
        benchmark::DoNotOptimize(admitted);
    }
    state.counters["decoded"] = decoded ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(upload.bytes.size());
}

// libpng's simplified reader, unbounded: what the service decoded with
// before its decoder bounded anything.
bool plainServiceDecode(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    benchmark::DoNotOptimize(pixels.data());
    return decoded;
}

struct PlainRead {
    const std::string* bytes = nullptr;
    std::size_t offset = 0;
};

cairo_status_t readPlain(void* closure, unsigned char* data, unsigned int length)
{
    auto* read = static_cast<PlainRead*>(closure);
    if (read->bytes->size() - read->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, read->bytes->data() + read->offset, length);
    read->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// cairo's own reader, unbounded: what the client decoded with before.
bool plainClientDecode(const std::string& bytes)
{
    PlainRead read{&bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPlain, &read);
    const bool decoded = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return decoded;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Decodes with `bounded` and with `floor` in turn, each iteration both, the
// one first and then the other, and counts the CPU time of this thread each
// takes: taken side by side, the load of the machine falls on both alike.
template<typename Bounded, typename Floor>
void againstFloor(benchmark::State& state, const Bounded& bounded, const Floor& floor)
{
    double boundedSeconds = 0;
    double floorSeconds = 0;
    bool decoded = true;
    bool boundedFirst = true;
    for (auto _ : state) {
        for (const bool measuringBounded : {boundedFirst, !boundedFirst}) {
            const double started = threadCpuSeconds();
            decoded = (measuringBounded ? bounded() : floor()) && decoded;
            (measuringBounded ? boundedSeconds : floorSeconds) += threadCpuSeconds() - started;
        }
        boundedFirst = !boundedFirst;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["bounded_ms"] = boundedSeconds * 1e3 / iterations;
    state.counters["floor_ms"] = floorSeconds * 1e3 / iterations;
    state.counters["ratio"] = boundedSeconds / floorSeconds;
    state.counters["decoded"] = decoded ? 1 : 0;
}

void serviceBoundedDecode(benchmark::State& state)
{
    const auto& bytes = picture(0);
    againstFloor(
        state,
        [&] {
            return std::holds_alternative<service::DecodedPicture>(
                service::PngCodec::decode(bytes, service::PictureIntake::kBounds));
        },
        [&] { return plainServiceDecode(bytes); });
}

void clientBoundedDecode(benchmark::State& state)
{
    const auto& text = picture(0);
    const kit::Bytes bytes(text.begin(), text.end());
    againstFloor(
        state, [&] { return kit::PngCodec::decode(bytes, kit::Image::kMaxDecodedPixels) != nullptr; },
        [&] { return plainClientDecode(text); });
}
}

BENCHMARK(serviceBoundedDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(clientBoundedDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(serviceDecode)->Apply(nameCases);
BENCHMARK(clientDecode)->Apply(nameCases);
BENCHMARK(serviceDataBomb)->Apply(namePairs);
BENCHMARK(clientDataBomb)->Apply(namePairs);
BENCHMARK(clientScanBomb)->Apply(namePairs);
BENCHMARK(serviceHeaderRefusal)->Apply(nameCases);
