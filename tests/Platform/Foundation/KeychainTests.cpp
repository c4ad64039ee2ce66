/*
 * Checks the file-backed keychain. Passwords are kept per service and account, survive reopening
 * the same file byte for byte, and live in an owner-only file separate from the settings file. A
 * damaged file is moved aside and a failed save is reported on stderr, neither printing stored
 * secrets. A value that could not be saved is written by a later synchronize.
 */
#include "Foundation/Keychain.h"
#include "Foundation/UserDefaults.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using kit::Keychain;

constexpr const char* kService = "K7xQ2mPz9LwRt";
constexpr const char* kAccount = "userToken";

class KeychainTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own keychain file inside a fresh temporary directory.
        file = directory / Keychain::kFileName;
    }

    kit::TemporaryDirectory temporary{"keychain-test"};
    const std::filesystem::path directory = temporary.path();
    std::filesystem::path file;
};

TEST_F(KeychainTest, ItemsSurviveARestartByteForByte)
{
    const std::string token = "2024-05-01 10:00:00 +00001234567";
    // The length argument keeps the leading NUL byte, which the pointer-only constructor would
    // take as the end of the string.
    const std::string binary("\x00\xFF\xC3(", 4);
    {
        auto keychain = Keychain::create(file);
        keychain->setPassword(token, kService, kAccount);
        keychain->setPassword(binary, kService, "binary");
        keychain->setPassword("other", "another service", kAccount);
    }
    auto reloaded = Keychain::create(file);
    EXPECT_EQ(reloaded->password(kService, kAccount), token);
    EXPECT_EQ(reloaded->password(kService, "binary"), binary);
    EXPECT_EQ(reloaded->password("another service", kAccount), "other");
    EXPECT_EQ(reloaded->password(kService, "missing"), std::nullopt);

    reloaded->removePassword(kService, kAccount);
    EXPECT_EQ(Keychain::create(file)->password(kService, kAccount), std::nullopt);
}

TEST_F(KeychainTest, TheFileIsTheOwnersOnlyAndApartFromTheSettings)
{
    // Even a permissive umask leaves the file to its owner.
    mode_t previousMask = umask(0);
    auto keychain = Keychain::create(file);
    keychain->setPassword("secret-token", kService, kAccount);
    umask(previousMask);

    // Masking with perms::all drops the file-type bits, so only the permission bits are compared
    // with owner read and write.
    auto permissions = std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(permissions, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(std::string(Keychain::kFileName), std::string(kit::UserDefaults::kFileName));
    // Saving a password must not create a settings file beside it.
    EXPECT_FALSE(std::filesystem::exists(directory / kit::UserDefaults::kFileName));
}

TEST_F(KeychainTest, ADamagedFileIsMovedAsideWithoutShowingItsContents)
{
    std::ofstream(file, std::ios::binary) << "bplist00 secret-token cut short";
    testing::internal::CaptureStderr();
    auto keychain = Keychain::create(file);
    std::string message = testing::internal::GetCapturedStderr();

    EXPECT_EQ(keychain->password(kService, kAccount), std::nullopt);
    EXPECT_NE(message.find("moved it to"), std::string::npos);
    EXPECT_EQ(message.find("secret-token"), std::string::npos);
    keychain->setPassword("new", kService, kAccount);
    EXPECT_EQ(Keychain::create(file)->password(kService, kAccount), "new");
}

TEST_F(KeychainTest, AFailedWriteNamesNoSecretAndIsRetried)
{
    std::filesystem::path blocked = directory / "blocked";
    // A regular file where the keychain's parent directory should be makes every save fail.
    std::ofstream(blocked) << "a file where a directory should be";
    auto keychain = Keychain::create(blocked / Keychain::kFileName);

    testing::internal::CaptureStderr();
    keychain->setPassword("secret-token", kService, kAccount);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("could not save the keychain"), std::string::npos);
    EXPECT_EQ(message.find("secret-token"), std::string::npos);
    // The value stays readable in memory even though the save failed.
    EXPECT_EQ(keychain->password(kService, kAccount), "secret-token");

    std::filesystem::remove(blocked);
    EXPECT_TRUE(keychain->synchronize());
    EXPECT_EQ(Keychain::create(blocked / Keychain::kFileName)->password(kService, kAccount), "secret-token");
}

}
