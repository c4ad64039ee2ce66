// How long the desktop application takes to launch: from starting the
// zomarvik process to the first frame that shows each launch milestone
// (`zomarvik --report-launch`), against the local web service on loopback.
// Every launch starts from an empty data directory, so it includes the
// first device login. Without a display the window uses SDL's dummy video
// driver: the frame is drawn and handed to SDL all the same.
#include "Testing/ChildProcess.h"
#include "Testing/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr double kServiceStartSeconds = 20;
constexpr double kMilestoneWaitSeconds = 30;

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// The local web service with a fresh demo database, shared by every launch.
class LocalService {
public:
    LocalService()
        : directory_("zomarvik-launch"),
          process_({ZOMARVIK_SERVICE_PROGRAM, "--port", "0", "--db", (directory_ / "service.db").string()})
    {
        if (const auto line = process_.readLineStartingWith("listening on ", kServiceStartSeconds))
            std::sscanf(line->c_str(), "listening on %*[^:]:%d", &port_);
    }
    ~LocalService() { process_.terminate(); }

    bool isRunning() const { return port_ > 0; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/index.php"; }
    const std::filesystem::path& directory() const { return directory_.path(); }

private:
    kit::TemporaryDirectory directory_;
    kit::ChildProcess process_;
    int port_ = 0;
};

LocalService& localService()
{
    static LocalService service;
    return service;
}

void launchUntil(benchmark::State& state, const std::string& milestone)
{
    auto& service = localService();
    if (!service.isRunning()) {
        state.SkipWithError("the local web service did not start");
        return;
    }
    kit::ChildProcess::Environment environment;
    if (!hasDisplay())
        environment["SDL_VIDEODRIVER"] = "dummy";
    int launch = 0;
    for (auto _ : state) {
        const auto dataDirectory = service.directory() / ("client-" + std::to_string(launch++));
        const auto start = std::chrono::steady_clock::now();
        kit::ChildProcess app({ZOMARVIK_PROGRAM, "--service", service.address(), "--data-dir", dataDirectory.string(),
                               "--report-launch"},
                              environment);
        const auto line = app.readLineStartingWith("launch " + milestone, kMilestoneWaitSeconds);
        const auto end = std::chrono::steady_clock::now();
        if (!line) {
            state.SkipWithError(("no \"launch " + milestone + "\" from zomarvik").c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        app.terminate();
    }
}

void BM_LaunchToTabBar(benchmark::State& state)
{
    launchUntil(state, "tab-bar");
}

void BM_LaunchToTaskList(benchmark::State& state)
{
    launchUntil(state, "task-list");
}

}

BENCHMARK(BM_LaunchToTabBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToTaskList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
