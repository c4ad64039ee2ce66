// Reads run beside a write: a read while another thread holds a write
// transaction neither waits for it nor sees it half done, and sees it once
// it has returned.

#include "store/Database.h"
#include "store/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

// Fails the test instead of hanging it when a read waits for the write.
constexpr auto kHangGuard = std::chrono::seconds(30);

std::string readSetting(service::Database& database)
{
    return database.read([](SQLite::Database& connection) { return service::Settings::text(connection, "banner_ad"); });
}

TEST(Database, AReadRunsBesideAnOpenWriteAndSeesItOnlyOnceItReturned)
{
    auto folder = std::filesystem::temp_directory_path() / ("marvik-db-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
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

}
