// What taking in a large request body costs the service beside the least it
// could cost. Both take an 8 MB POST as a socket hands it over, at most
// kArrivedBytes a read. bodyIntake: through the service's own intake
// (service::RequestIntake: Beast's request parser and the ArrivedBody, whose
// bytes are read straight into its free space once its headers are in, and
// which grows by doubling up to the announced length). bodyIntakeFloor: the
// same reads into one buffer of the announced length, reserved once. The
// target is within 1.1× of the floor.
#include "http/RequestIntake.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <variant>

namespace {

constexpr std::size_t kBodyBytes = 8 * 1024 * 1024;
constexpr std::size_t kArrivedBytes = 64 * 1024;

const std::string& request()
{
    static const std::string bytes = "POST /index.php?d=api2&c=OtherUI&m=Upload&IOS=ios HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                     "Content-Length: "
        + std::to_string(kBodyBytes) + "\r\n\r\n" + std::string(kBodyBytes, 'b');
    return bytes;
}

bool isStep(const service::RequestIntake::Outcome& outcome, service::RequestIntake::Step step)
{
    const auto* taken = std::get_if<service::RequestIntake::Step>(&outcome);
    return taken && *taken == step;
}

void bodyIntake(benchmark::State& state)
{
    const auto& bytes = request();
    for (auto _ : state) {
        service::RequestIntake intake(kBodyBytes);
        intake.begin();
        service::RequestIntake::Outcome outcome = service::RequestIntake::Step::NeedsMore;
        for (std::size_t read = 0; read < bytes.size() && isStep(outcome, service::RequestIntake::Step::NeedsMore);) {
            const auto into = intake.nextRead();
            const auto count = std::min({ into.size(), kArrivedBytes, bytes.size() - read });
            std::memcpy(into.data(), bytes.data() + read, count);
            read += count;
            outcome = intake.received(count);
            if (isStep(outcome, service::RequestIntake::Step::HeaderDone))
                outcome = intake.proceed();
        }
        if (!isStep(outcome, service::RequestIntake::Step::BodyDone)) {
            state.SkipWithError("the body did not arrive whole");
            break;
        }
        auto taken = intake.release();
        benchmark::DoNotOptimize(taken.body().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void bodyIntakeFloor(benchmark::State& state)
{
    const auto& bytes = request();
    for (auto _ : state) {
        // Reserved, not cleared: the reads fill it.
        auto body = std::make_unique_for_overwrite<char[]>(bytes.size());
        for (std::size_t read = 0; read < bytes.size(); read += kArrivedBytes)
            std::memcpy(body.get() + read, bytes.data() + read, std::min(kArrivedBytes, bytes.size() - read));
        benchmark::DoNotOptimize(body.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}

BENCHMARK(bodyIntake)->Unit(benchmark::kMicrosecond);
BENCHMARK(bodyIntakeFloor)->Unit(benchmark::kMicrosecond);
