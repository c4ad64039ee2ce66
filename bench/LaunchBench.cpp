// How long the desktop application takes to launch, and what it costs idle,
// each beside a floor measured in the same run.
//
// Launch: from starting the zomarvik process to the first frame that shows
// each launch milestone (`zomarvik --report-launch`), against the local web
// service on loopback. Every launch starts from an empty data directory, so
// it includes the first device login. The floor is the launch floor program
// (bench/floor/LaunchFloor.cpp: SDL2 opens the window, cairo and pango draw
// one text, SDL presents it once), started and timed the same way, once
// beside each launch. The tab bar's target is kLaunchTargetMilliseconds.
//
// Idle: the application with the task hall on screen and no input
// (`--report-launch --stay-open`), and the floor program left showing its
// text; after a settling pause, the process's CPU time (user and system, all
// threads, from /proc/<pid>/stat) over kIdleSeconds of real time, as a
// percentage of one core.
//
// Without a display the windows use SDL's dummy video driver: the frames are
// drawn and handed to SDL all the same, and both programs wait for events in
// SDL the same way.
#include "Testing/ChildProcess.h"
#include "Testing/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kServiceStartSeconds = 20;
constexpr double kMilestoneWaitSeconds = 30;
constexpr double kLaunchTargetMilliseconds = 200;
// What the launch may still do once the task list shows (pictures arriving,
// the list coming to rest) is not idle.
constexpr auto kIdleSettle = std::chrono::seconds(2);
constexpr auto kIdleSeconds = std::chrono::seconds(10);
constexpr const char* kFloorShownLine = "floor shown";

using SteadyClock = std::chrono::steady_clock;

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

kit::ChildProcess::Environment windowEnvironment()
{
    kit::ChildProcess::Environment environment;
    if (!hasDisplay())
        environment["SDL_VIDEODRIVER"] = "dummy";
    return environment;
}

double millisecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// User and system CPU time of a process and all its threads, in seconds.
std::optional<double> cpuSecondsOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The command name may hold blanks; the fields after it are plain.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    // Fields 14 and 15 of the file (utime, stime); the first after the name is field 3.
    constexpr std::size_t kUserTime = 14 - 3;
    constexpr std::size_t kSystemTime = 15 - 3;
    if (values.size() <= kSystemTime)
        return std::nullopt;
    const double ticks = std::stod(values[kUserTime]) + std::stod(values[kSystemTime]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The percentage of one core the process used over kIdleSeconds from now.
std::optional<double> idleCPUPercent(const kit::ChildProcess& process)
{
    const auto startCPU = cpuSecondsOf(process.pid());
    const auto start = SteadyClock::now();
    std::this_thread::sleep_for(kIdleSeconds);
    const auto endCPU = cpuSecondsOf(process.pid());
    const double wallSeconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (!startCPU || !endCPU)
        return std::nullopt;
    return (*endCPU - *startCPU) / wallSeconds * 100;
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

    // A data directory no launch has used.
    std::filesystem::path freshDataDirectory() { return directory() / ("client-" + std::to_string(launches_++)); }

private:
    kit::TemporaryDirectory directory_;
    kit::ChildProcess process_;
    int port_ = 0;
    int launches_ = 0;
};

LocalService& localService()
{
    static LocalService service;
    return service;
}

std::vector<std::string> appArguments(LocalService& service, const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments{ZOMARVIK_PROGRAM, "--service", service.address(), "--data-dir",
                                       service.freshDataDirectory().string(), "--report-launch"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// The floor program started and timed to its first frame; nothing when it
// did not show one.
std::optional<double> floorLaunchMilliseconds()
{
    const auto start = SteadyClock::now();
    kit::ChildProcess floor({ZOMARVIK_LAUNCH_FLOOR_PROGRAM}, windowEnvironment());
    if (!floor.readLineStartingWith(kFloorShownLine, kMilestoneWaitSeconds))
        return std::nullopt;
    return millisecondsSince(start);
}

void launchUntil(benchmark::State& state, const std::string& milestone, std::optional<double> targetMilliseconds)
{
    auto& service = localService();
    if (!service.isRunning()) {
        state.SkipWithError("the local web service did not start");
        return;
    }
    double floorTotal = 0;
    int floors = 0;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        kit::ChildProcess app(appArguments(service, {}), windowEnvironment());
        const auto line = app.readLineStartingWith("launch " + milestone, kMilestoneWaitSeconds);
        const double launch = millisecondsSince(start);
        if (!line) {
            state.SkipWithError(("no \"launch " + milestone + "\" from zomarvik").c_str());
            return;
        }
        state.SetIterationTime(launch / 1000);
        app.terminate();
        const auto floor = floorLaunchMilliseconds();
        if (!floor) {
            state.SkipWithError("the launch floor program showed nothing");
            return;
        }
        floorTotal += *floor;
        ++floors;
    }
    state.counters["floor_ms"] = floors ? floorTotal / floors : 0;
    if (targetMilliseconds)
        state.counters["target_ms"] = *targetMilliseconds;
}

void BM_LaunchToTabBar(benchmark::State& state)
{
    launchUntil(state, "tab-bar", kLaunchTargetMilliseconds);
}

void BM_LaunchToTaskList(benchmark::State& state)
{
    launchUntil(state, "task-list", std::nullopt);
}

// The task hall on screen and the floor program, each left alone for
// kIdleSeconds: CPU as a percentage of one core.
void BM_IdleTaskHall(benchmark::State& state)
{
    auto& service = localService();
    if (!service.isRunning()) {
        state.SkipWithError("the local web service did not start");
        return;
    }
    for (auto _ : state) {
        kit::ChildProcess app(appArguments(service, {"--stay-open"}), windowEnvironment());
        if (!app.readLineStartingWith("launch task-list", kMilestoneWaitSeconds)) {
            state.SkipWithError("no \"launch task-list\" from zomarvik");
            return;
        }
        std::this_thread::sleep_for(kIdleSettle);
        const auto appPercent = idleCPUPercent(app);
        app.terminate();

        kit::ChildProcess floor({ZOMARVIK_LAUNCH_FLOOR_PROGRAM}, windowEnvironment());
        if (!floor.readLineStartingWith(kFloorShownLine, kMilestoneWaitSeconds)) {
            state.SkipWithError("the launch floor program showed nothing");
            return;
        }
        std::this_thread::sleep_for(kIdleSettle);
        const auto floorPercent = idleCPUPercent(floor);
        if (!appPercent || !floorPercent) {
            state.SkipWithError("cannot read the CPU time of the programs");
            return;
        }
        state.counters["cpu_percent"] = *appPercent;
        state.counters["floor_cpu_percent"] = *floorPercent;
        state.counters["over_floor_points"] = *appPercent - *floorPercent;
    }
}

}

BENCHMARK(BM_LaunchToTabBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToTaskList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IdleTaskHall)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);
