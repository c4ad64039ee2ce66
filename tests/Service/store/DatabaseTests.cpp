// Reads run beside a write: a read while another thread holds a write
// transaction neither waits for it nor sees it half done, and sees it once
// it has returned. Reads run beside each other too, as many at once as the
// database has read connections.

#include "store/Database.h"
#include "store/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// Fails the test instead of hanging it when a read waits for the write.
constexpr auto kHangGuard = std::chrono::seconds(30);

std::filesystem::path freshFolder(const std::string& name)
{
    auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A place where reads wait for each other: each says it has arrived and
// waits until all have, or until the hang guard gives up on them.
class Meeting {
public:
    explicit Meeting(std::size_t expected)
        : m_expected(expected)
    {
    }

    // Whether all arrived while this one waited.
    bool arriveAndWait()
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        return m_changed.wait_for(lock, kHangGuard, [&] { return m_arrived == m_expected; });
    }

private:
    std::size_t m_expected;
    std::size_t m_arrived = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

std::string readSetting(service::Database& database)
{
    return database.read([](SQLite::Database& connection) { return service::Settings::text(connection, "banner_ad"); });
}

TEST(Database, AReadRunsBesideAnOpenWriteAndSeesItOnlyOnceItReturned)
{
    auto folder = freshFolder("marvik-db");
    auto database = service::Database::open((folder / "service.db").string());
    database->write([](SQLite::Database& connection) { service::Settings::set(connection, "banner_ad", "before"); });

    std::promise<void> writing;
    std::promise<void> readDone;
    std::thread writer([&] {
        database->write([&](SQLite::Database& connection) {
            service::Settings::set(connection, "banner_ad", "after");
            writing.set_value();
            readDone.get_future().wait();
        });
    });
    writing.get_future().wait();
    auto reader = std::async(std::launch::async, [&] { return readSetting(*database); });
    auto status = reader.wait_for(kHangGuard);
    readDone.set_value();
    writer.join();

    ASSERT_EQ(status, std::future_status::ready) << "the read waited for the write";
    EXPECT_EQ(reader.get(), "before");
    EXPECT_EQ(readSetting(*database), "after");
    database.reset();
    std::filesystem::remove_all(folder);
}

TEST(Database, AsManyReadsAsItHasReadConnectionsRunAtOnce)
{
    constexpr std::size_t kReaders = 4;
    auto folder = freshFolder("marvik-db-readers");
    auto database = service::Database::open((folder / "service.db").string(), kReaders);
    database->write([](SQLite::Database& connection) { service::Settings::set(connection, "banner_ad", "shown"); });

    Meeting meeting(kReaders);
    std::vector<std::future<std::pair<bool, std::string>>> reads;
    for (std::size_t reader = 0; reader < kReaders; ++reader) {
        reads.push_back(std::async(std::launch::async, [&] {
            return database->read([&](SQLite::Database& connection) {
                auto allInside = meeting.arriveAndWait();
                return std::pair { allInside, service::Settings::text(connection, "banner_ad") };
            });
        }));
    }
    for (auto& read : reads) {
        auto [allInside, value] = read.get();
        EXPECT_TRUE(allInside) << "a read waited for another one to finish";
        EXPECT_EQ(value, "shown");
    }
    database.reset();
    std::filesystem::remove_all(folder);
}

}
