/*
 * Exercises UserDefaults, a key-value settings store over one property-list file, by writing
 * through one instance and reading through a fresh one on the same file, as restart() does. Cases
 * cover every Value kind, typed accessors and their conversions, key removal, nulls inside
 * containers, XML input, damaged files moved aside, the nesting limit, concurrent writers, saving
 * at the next run-loop turn and on destruction, retargeting the shared store, file permissions and
 * recovery after a failed save. Each test works inside its own TemporaryDirectory.
 */
#include "Foundation/UserDefaults.h"

#include "Foundation/PropertyList.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using kit::Bytes;
using kit::UserDefaults;
using kit::Value;

// Dereferences the parse result without checking it, so it only suits literal JSON that is known
// to parse.
Value json(const char* text)
{
    return *Value::parseJson(text);
}

// Reads the whole file as raw bytes; a stream that fails to open gives an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Binary mode keeps bytes such as NUL and CR LF exactly as given, which the damaged-file cases
// rely on.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Finds the copies a damaged file was renamed to, by the prefix "<name>.damaged-" in the same
// directory. The rest of the name is not checked, so every such copy matches.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-"))
            found.push_back(entry.path());
    }
    return found;
}

// A binary property list {"k": [[[...[true]...]]]} nesting `levels` lists,
// written by hand since no writer of ours nests that deep.
std::string deeplyNestedBinaryPlist(std::uint32_t levels)
{
    // Writes value as width bytes, most significant first; bigEndian(258, 4) gives 00 00 01 02.
    auto bigEndian = [](std::uint64_t value, int width) {
        std::string bytes;
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
        return bytes;
    };
    // Object 0 refers to objects 1 and 2, the key and the first list. The list pushed at level L
    // is object 2+L and refers to object 3+L, so the last list points at the object pushed after
    // the loop.
    std::vector<std::string> objects = {"\xD1" + bigEndian(1, 4) + bigEndian(2, 4), "\x51k"};
    for (std::uint32_t level = 0; level < levels; ++level)
        objects.push_back("\xA1" + bigEndian(3 + level, 4));
    objects.push_back("\x09");
    std::string file = "bplist00";
    std::string offsets;
    for (const std::string& object : objects) {
        // Each offset is taken before its object is appended, so it is the object's start counted
        // from the file's first byte, header included.
        offsets += bigEndian(file.size(), 4);
        file += object;
    }
    // The offset table follows the objects directly. The trailer after it ends with the object
    // count, a zero and this table offset, each as eight big-endian bytes.
    std::uint64_t tableOffset = file.size();
    return file + offsets + std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) + bigEndian(0, 8)
        + bigEndian(tableOffset, 8);
}

class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // directory is already set from temporary when SetUp runs, so each test's file lies in its
        // own fresh directory.
        file = directory / UserDefaults::kFileName;
    }

    // A new store over the same file, as after a restart of the application.
    std::shared_ptr<UserDefaults> restart() const { return UserDefaults::create(file); }

    // temporary must stay declared before directory, which is initialized from it, because members
    // are built in declaration order.
    kit::TemporaryDirectory temporary{"settings-test"};
    const std::filesystem::path directory = temporary.path();
    std::filesystem::path file;
};

TEST_F(UserDefaultsTest, EveryKindSurvivesARestartWithItsKind)
{
    struct Case {
        const char* key;
        Value value;
    };
    // Each kind is tested at its edges: empty text and empty containers, the most negative long
    // long, a value beyond 32-bit seconds, and doubles with and without a fraction.
    const std::vector<Case> cases = {
        {"text", Value("金豆 \"quoted\"\n\ttab \x01 control")},
        {"empty text", Value("")},
        {"int", Value(2)},
        {"negative", Value(-7)},
        {"long long beyond 2038", Value(4102444800LL)},
        {"most negative", Value(std::numeric_limits<long long>::min())},
        {"whole double", Value(12.0)},
        {"fraction", Value(0.1)},
        {"true", Value(true)},
        {"false", Value(false)},
        {"data", Value(Bytes {0x89, 'P', 'N', 'G', 0x00, 0xFF})},
        {"empty data", Value(Bytes {})},
        {"dictionary", json(R"({"Ver":"1.2","Type":1,"Delay":2.5,"Force":false})")},
        {"empty dictionary", Value::dictionary()},
        {"list", json(R"([1,"a",true,1.5])")},
        {"empty list", Value::list()},
        {"nested", json(R"({"apps":[{"steps":[1,2,{"done":true}]}],"empty":{},"ids":[[1],[2.0]]})")},
    };

    auto store = UserDefaults::create(file);
    for (const Case& row : cases)
        store->setObject(row.value, row.key);
    // The restart below reads only the file, so the save must succeed before anything can be read
    // back.
    ASSERT_TRUE(store->synchronize());

    auto reloaded = restart();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        Value read = reloaded->objectForKey(row.key);
        EXPECT_EQ(read.kind(), row.value.kind());
        // The JSON text tells 12 from 12.0, also inside containers.
        EXPECT_EQ(read.jsonText(), row.value.jsonText());
    }
    EXPECT_EQ(reloaded->objectForKey("data").dataValue(), (Bytes {0x89, 'P', 'N', 'G', 0x00, 0xFF}));
}

TEST_F(UserDefaultsTest, TypedSettersKeepTheirKindAndTypedReadsConvert)
{
    auto store = UserDefaults::create(file);
    store->setInteger(2, "integer");
    // setDouble(12) must read back as a Double, not an Integer, even though its value is whole.
    store->setDouble(12, "double");
    store->setBool(true, "bool");
    store->setObject("42 beans", "text");
    store->synchronize();

    auto reloaded = restart();
    EXPECT_EQ(reloaded->objectForKey("integer").kind(), Value::Kind::Integer);
    EXPECT_EQ(reloaded->objectForKey("double").kind(), Value::Kind::Double);
    EXPECT_EQ(reloaded->objectForKey("bool").kind(), Value::Kind::Bool);
    // integerForKey scans the leading number of a text, so "42 beans" gives 42. A missing key
    // gives 0, and a missing string gives "".
    EXPECT_EQ(reloaded->integerForKey("text"), 42);
    EXPECT_EQ(reloaded->integerForKey("missing"), 0);
    EXPECT_EQ(reloaded->stringForKey("integer"), "2");
    EXPECT_EQ(reloaded->stringForKey("missing"), "");
    EXPECT_DOUBLE_EQ(reloaded->doubleForKey("double"), 12.0);
    EXPECT_TRUE(reloaded->boolForKey("bool"));
    // Container and data reads of the wrong kind give an empty result instead of converting.
    EXPECT_FALSE(reloaded->dictionaryForKey("text"));
    EXPECT_FALSE(reloaded->arrayForKey("integer"));
    EXPECT_TRUE(reloaded->dataForKey("text").empty());
}

TEST_F(UserDefaultsTest, NothingAndNullRemoveTheKeyForGood)
{
    auto store = UserDefaults::create(file);
    for (const char* key : {"by nothing", "by null", "by remove"})
        store->setObject("kept", key);
    store->synchronize();

    // Value() is the nothing value, distinct from Value::null(); both must delete the key just as
    // removeObjectForKey does.
    store->setObject(Value(), "by nothing");
    store->setObject(Value::null(), "by null");
    store->removeObjectForKey("by remove");
    store->synchronize();

    auto reloaded = restart();
    for (const char* key : {"by nothing", "by null", "by remove"}) {
        SCOPED_TRACE(key);
        // Checked on the live store and on the reloaded one, so the removal holds both in memory
        // and on disk.
        EXPECT_TRUE(store->objectForKey(key).isNothing());
        EXPECT_TRUE(reloaded->objectForKey(key).isNothing());
    }
    EXPECT_TRUE(reloaded->dictionaryRepresentation().keys().empty());
}

TEST_F(UserDefaultsTest, NullsInsideContainersAreDroppedSoWhatIsReadBackIsWhatWasKept)
{
    auto store = UserDefaults::create(file);
    store->setObject(json(R"({"Apk":null,"Ver":"2.0","list":[1,null,{"x":null}]})"), "Update");
    // The null Apk, the null list item and the null x are all removed. The dictionary that held x
    // stays as {}, so a container emptied this way is kept.
    EXPECT_EQ(store->objectForKey("Update").jsonText(), R"({"Ver":"2.0","list":[1,{}]})");
    store->synchronize();
    EXPECT_EQ(restart()->objectForKey("Update").jsonText(), R"({"Ver":"2.0","list":[1,{}]})");
}

TEST_F(UserDefaultsTest, AnXmlPropertyListIsReadToo)
{
    // The file is written before the store is created, so the store loads the existing XML instead
    // of starting empty.
    writeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>sid</key><string>abc</string>
  <key>userBeanNum</key><integer>-300</integer>
  <key>AppUseTime</key><real>12</real>
  <key>Logined</key><true/>
</dict></plist>)");
    auto store = UserDefaults::create(file);
    EXPECT_EQ(store->stringForKey("sid"), "abc");
    EXPECT_EQ(store->objectForKey("userBeanNum"), Value(-300));
    // <real>12</real> must stay a Double even though its value is whole.
    EXPECT_EQ(store->objectForKey("AppUseTime").kind(), Value::Kind::Double);
    EXPECT_EQ(store->objectForKey("Logined"), Value(true));
}

TEST_F(UserDefaultsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
    // A file the store saved itself, cut in half below, gives a truncated case in the store's own
    // output format.
    auto valid = UserDefaults::create(directory / "valid.plist");
    valid->setObject(json(R"({"a":[1,2,3],"b":"some text to cut in half"})"), "key");
    valid->synchronize();
    std::string validBytes = readFile(directory / "valid.plist");

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The lengths below use sizeof minus 1, which keeps the embedded NULs that a C-string
    // conversion would cut off and drops only the terminator.
    constexpr char kGarbage[] = "\x00\x01garbage\xFF not a plist";
    // {"k": "a\0b"} in the binary format: libplist would abort on reading it.
    constexpr char kNulInText[] = "bplist00\xd1\x01\x02\x51\x6b\x53\x61\x00\x62\x08\x0b\x0d\x00\x00\x00\x00\x00"
                                  "\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00"
                                  "\x00\x00\x00\x00\x00\x00\x00\x00\x11";
    // Deep enough to overflow the stack of a recursive reader.
    constexpr std::size_t kDeepNesting = 100000;
    // Opens and then closes kDeepNesting arrays as the value of key k, so the document is well
    // formed and only its depth is at fault.
    std::string deepXml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>";
    for (std::size_t level = 0; level < kDeepNesting; ++level)
        deepXml += "<array>";
    for (std::size_t level = 0; level < kDeepNesting; ++level)
        deepXml += "</array>";
    deepXml += "</dict></plist>";
    // The last case is well formed but has a list at its root, and the store treats it like damage
    // because it holds a dictionary.
    const std::vector<Case> cases = {
        {"truncated", validBytes.substr(0, validBytes.size() / 2)},
        {"garbage", std::string(kGarbage, sizeof kGarbage - 1)},
        {"empty", ""},
        {"truncated xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>sid</key><str"},
        {"NUL inside a text", std::string(kNulInText, sizeof kNulInText - 1)},
        {"nested far too deeply", deepXml},
        {"nested far too deeply, binary", deeplyNestedBinaryPlist(100000)},
        {"list at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Removing the file and any earlier copies first keeps each row's single-copy check
        // independent of the rows before it.
        std::filesystem::remove(file);
        for (const auto& old : damagedCopies(file))
            std::filesystem::remove(old);
        writeFile(file, row.bytes);

        // stderr is captured around create alone, so the message checked is the one the load
        // writes.
        testing::internal::CaptureStderr();
        auto store = UserDefaults::create(file);
        std::string message = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->dictionaryRepresentation().keys().empty());
        // Exactly one line: the damage is reported once, and the line names where the file was
        // moved.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find("moved it to"), std::string::npos) << message;
        // The original is gone and its single copy holds exactly the bytes written, so the file
        // was moved aside untouched.
        EXPECT_FALSE(std::filesystem::exists(file));
        auto copies = damagedCopies(file);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(copies[0]), row.bytes);

        // The store must still work after recovery: a new value saves and survives a restart.
        store->setObject("fresh", "sid");
        ASSERT_TRUE(store->synchronize());
        EXPECT_EQ(restart()->stringForKey("sid"), "fresh");
    }
}

TEST_F(UserDefaultsTest, NestingWithinTheLimitIsRead)
{
    // The file nests kMaxDepth - 1 lists, one level short of kit::PropertyList::kMaxDepth, and
    // must still load. The loop then steps through every list down to the true at the bottom.
    writeFile(file, deeplyNestedBinaryPlist(kit::PropertyList::kMaxDepth - 1));
    auto store = UserDefaults::create(file);
    Value value = store->objectForKey("k");
    for (int level = 0; level < kit::PropertyList::kMaxDepth - 1; ++level)
        value = value[0];
    EXPECT_EQ(value, Value(true));
}

TEST_F(UserDefaultsTest, AMissingFileGivesAnEmptyStoreSilently)
{
    testing::internal::CaptureStderr();
    // Missing parent directories are not damage: the load prints nothing, and the later save
    // creates the whole path.
    auto store = UserDefaults::create(directory / "not" / "yet" / "there.plist");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store->dictionaryRepresentation().keys().empty());

    store->setObject("x", "sid");
    EXPECT_TRUE(store->synchronize());
    EXPECT_TRUE(std::filesystem::exists(directory / "not" / "yet" / "there.plist"));
}

TEST_F(UserDefaultsTest, EightThreadsWritingAtOnceLoseNothing)
{
    constexpr int kThreads = 8;
    constexpr int kKeysPerThread = 250;
    // One store is shared by all writers. Each thread uses its own key names, so the final count
    // shows whether any write was lost.
    auto store = UserDefaults::create(file);
    std::vector<std::thread> writers;
    for (int thread = 0; thread < kThreads; ++thread) {
        writers.emplace_back([&store, thread] {
            for (int index = 0; index < kKeysPerThread; ++index) {
                std::string key = "thread" + std::to_string(thread) + "-key" + std::to_string(index);
                store->setInteger(index, key);
                store->setObject(json(R"({"nested":[true]})"), key + "-dictionary");
                // Every 50th key the thread saves while the others keep writing, which mixes saves
                // with concurrent changes.
                if (index % 50 == 0)
                    store->synchronize();
                // Each thread reads back its own key at once; no other thread writes that key.
                EXPECT_EQ(store->integerForKey(key), index);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    ASSERT_TRUE(store->synchronize());

    auto reloaded = restart();
    // Two keys per iteration give 8 × 250 × 2 = 4000 keys in the reloaded file.
    EXPECT_EQ(reloaded->dictionaryRepresentation().keys().size(), std::size_t {kThreads * kKeysPerThread * 2});
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int index = 0; index < kKeysPerThread; ++index) {
            std::string key = "thread" + std::to_string(thread) + "-key" + std::to_string(index);
            ASSERT_EQ(reloaded->objectForKey(key), Value(index)) << key;
            ASSERT_TRUE(reloaded->dictionaryForKey(key + "-dictionary")) << key;
        }
    }
}

TEST_F(UserDefaultsTest, ChangesOfATurnAreSavedTogetherInTheNextTurn)
{
    kit::TestEnvironment env;
    auto store = UserDefaults::create(file);
    store->setObject("abc", "sid");
    store->setInteger(300, "userBeanNum");
    // The setters alone do not write the file; the save happens when the run loop turns.
    EXPECT_FALSE(std::filesystem::exists(file));

    // runUntilIdle lets the pending save run, and both changes made before it appear after a
    // restart.
    env.runUntilIdle();
    auto reloaded = restart();
    EXPECT_EQ(reloaded->stringForKey("sid"), "abc");
    EXPECT_EQ(reloaded->integerForKey("userBeanNum"), 300);

    store->setObject("def", "sid");
    env.runUntilIdle();
    EXPECT_EQ(restart()->stringForKey("sid"), "def");
}

TEST_F(UserDefaultsTest, AStoreWritesWhatIsLeftWhenItGoes)
{
    // The temporary store is destroyed at the end of this statement. synchronize is never called,
    // so only that destruction can have written sid.
    UserDefaults::create(file)->setObject("abc", "sid");
    EXPECT_EQ(restart()->stringForKey("sid"), "abc");
}

TEST_F(UserDefaultsTest, TheSharedStoreCanBePointedAtAnotherFile)
{
    // resetStandard retargets the one shared instance. The reference taken here stays valid across
    // later resets, as the address check below shows.
    UserDefaults::resetStandard(file);
    UserDefaults& shared = UserDefaults::standardUserDefaults();
    shared.setObject("first", "sid");
    shared.synchronize();

    UserDefaults::resetStandard(directory / "other.plist");
    EXPECT_EQ(&UserDefaults::standardUserDefaults(), &shared);
    // Pointing the store at a file that does not exist empties it. Switching back reloads "first"
    // from disk, which works only because it was synchronized.
    EXPECT_TRUE(shared.objectForKey("sid").isNothing());
    EXPECT_EQ(shared.filePath(), directory / "other.plist");

    UserDefaults::resetStandard(file);
    EXPECT_EQ(shared.stringForKey("sid"), "first");
}

TEST_F(UserDefaultsTest, TheSettingsFileIsPrivateAndWrittenWithoutLeftovers)
{
    auto store = UserDefaults::create(file);
    store->setObject("abc", "sid");
    store->synchronize();
    // After masking with perms::all, only the owner read and owner write bits may remain.
    auto permissions = std::filesystem::status(file).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Only the settings file is left in the directory after saving; no other file remains beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
}

TEST_F(UserDefaultsTest, AFailedSaveKeepsTheChangesForTheNextChance)
{
    std::filesystem::path blocked = directory / "blocked";
    // A plain file named blocked stands where the settings' parent directory must go, so the save
    // cannot create that directory.
    writeFile(blocked, "a file where a directory should be");
    auto store = UserDefaults::create(blocked / "settings.plist");
    store->setObject("abc", "sid");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->synchronize());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not save the settings"), std::string::npos);

    std::filesystem::remove(blocked);
    // With the obstacle removed, the next synchronize succeeds using the change kept in memory
    // since the failed attempt.
    EXPECT_TRUE(store->synchronize());
    EXPECT_EQ(UserDefaults::create(blocked / "settings.plist")->stringForKey("sid"), "abc");
}

}
