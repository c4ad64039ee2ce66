#include "Application/AppDelegate.h"
#include "Application/AppTour.h"
#include "Application/RVViewController.h"
#include "ShellMain.h"
#include "ShellTestFixture.h"

#include "Device/Device.h"
#include "Foundation/Keychain.h"
#include "Graphics/Image.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The local web service as its own process on a free loopback port, the way
// scripts/run starts it.
class ServiceProcess {
public:
    explicit ServiceProcess(const std::filesystem::path& database)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> arguments{ZOMARVIK_SERVICE_PROGRAM, "--port", "0", "--db", database.string()};
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        readPort(pipeEnds[0]);
    }

    ~ServiceProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_)
            fclose(output_);
    }

    int port() const { return port_; }

private:
    void readPort(int fd)
    {
        output_ = fdopen(fd, "r");
        char line[256];
        while (output_ && fgets(line, sizeof line, output_)) {
            if (std::sscanf(line, "listening on %*[^:]:%d", &port_) == 1)
                return;
        }
    }

    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
};

class AppTourTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kit::Keychain::resetShared(directory / "keychain.plist");
    }

    void TearDown() override
    {
        kit::Device::resetCurrent();
        ShellTest::TearDown();
    }
};

bool near(kit::Color seen, kit::Color expected)
{
    auto close = [](double a, double b) { return std::abs(a - b) <= 3; };
    return close(seen.red255(), expected.red255()) && close(seen.green255(), expected.green255())
        && close(seen.blue255(), expected.blue255());
}

TEST_F(AppTourTest, HeadlessTourLogsInAndPhotographsEachTabAgainstTheLocalService)
{
    ServiceProcess service(directory / "service.db");
    ASSERT_GT(service.port(), 0);
    const auto tourDirectory = directory / "tour";
    std::ostringstream out;
    std::ostringstream err;
    auto delegate = std::make_shared<AppDelegate>();
    const int status = ShellMain::run(
        {"--service", "http://127.0.0.1:" + std::to_string(service.port()) + "/index.php", "--data-dir",
         (directory / "client").string(), "--headless", "--tour", tourDirectory.string()},
        [delegate] { return delegate; }, [delegate] { return AppTour::make(delegate); }, out, err);
    ASSERT_EQ(status, 0) << err.str();

    const double barTop = 568 - RVViewController::kBarHeight;
    for (const char* name : {"01-task-hall.png", "02-activity-centre.png", "03-prize-exchange.png",
                             "04-my-account.png"}) {
        SCOPED_TRACE(name);
        const auto picture = kit::Image::fromFile(tourDirectory / name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixelWidth(), 640);
        EXPECT_EQ(picture->pixelHeight(), 1136);
        EXPECT_TRUE(near(picture->pixelAt(6, int((barTop + 20) * 2)), RVViewController::kBarColor));
        EXPECT_TRUE(near(picture->pixelAt(320, int(barTop * 2)), RVViewController::kBarLineColor));
        EXPECT_TRUE(near(picture->pixelAt(20, 40), kit::Color::rgb(255, 170, 25)));
    }
    EXPECT_NE(out.str().find("04-my-account.png"), std::string::npos);
}

}
