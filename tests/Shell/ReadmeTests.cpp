// What the README says of the headless tour, the fuzz targets and the
// source tree, held to what the tour, the build and the tree have: every
// stop it names as `NN-name`, the number of PNGs it promises, the fuzz
// targets it lists, and every file or folder it names by its path.

#include "Application/AppDelegate.h"
#include "Application/AppTour.h"
#include "ShellTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSourceDirectory = ZOMARVIK_TEST_SOURCE_DIR;

std::string readmeText()
{
    std::ifstream file(kSourceDirectory / "README.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text between every two backticks that follow each other: each code
// span, and the text between two spans, which names nothing the tests look
// for (it holds blanks).
std::vector<std::string> betweenBackticks(const std::string& text)
{
    std::vector<std::string> spans;
    for (auto open = text.find('`'); open != std::string::npos;) {
        const auto close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return spans;
}

bool isLowerAlpha(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

struct StopReference {
    int number;
    std::string name;
};

// A stop named as its PNG is, with or without ".png": "06-my-account.png",
// "60-network-alert".
std::optional<StopReference> stopReference(std::string span)
{
    if (span.ends_with(".png"))
        span.resize(span.size() - 4);
    if (span.size() < 4 || !isDigit(span[0]) || !isDigit(span[1]) || span[2] != '-' || !isLowerAlpha(span[3]))
        return std::nullopt;
    const std::string name = span.substr(3);
    if (!std::all_of(name.begin(), name.end(), [](char c) { return isLowerAlpha(c) || isDigit(c) || c == '-'; }))
        return std::nullopt;
    return StopReference{std::stoi(span.substr(0, 2)), name};
}

// The numbers written before " PNGs".
std::vector<std::size_t> promisedPngCounts(const std::string& text)
{
    static const std::string kWord = " PNGs";
    std::vector<std::size_t> counts;
    for (auto word = text.find(kWord); word != std::string::npos; word = text.find(kWord, word + 1)) {
        auto start = word;
        while (start > 0 && isDigit(text[start - 1]))
            --start;
        if (start < word)
            counts.push_back(std::stoul(text.substr(start, word - start)));
    }
    return counts;
}

// The stop names of the program's own tour and of a tour with an operator,
// which names two stops by the states the operator brings about.
std::vector<std::vector<std::string>> tourStopNames()
{
    const AppTour::Operator withOperator{.prepareGames = [] {},
                                         .furtherStates = {.deliverOrders = [] {}, .closeGuessPeriod = [] {}},
                                         .boardPull = {}};
    return {AppTour::make(std::make_shared<AppDelegate>()).stopNames(),
            AppTour::make(std::make_shared<AppDelegate>(), withOperator).stopNames()};
}

// Whether one of the tours has the stop `reference` names at its number.
bool hasStop(const std::vector<std::vector<std::string>>& tours, const StopReference& reference)
{
    return std::any_of(tours.begin(), tours.end(), [&reference](const std::vector<std::string>& names) {
        return reference.number >= 1 && reference.number <= static_cast<int>(names.size()) &&
               names[reference.number - 1] == reference.name;
    });
}

// A code span that names a place in the source tree by its path from the
// root ("Class/Wire/AwardUI", "Service/http/ServerSettings.h",
// "tests/support/"): it starts with one of the tree's top folders and holds
// no pattern ("<floor>", "*") and no blank.
std::optional<std::filesystem::path> treePath(const std::string& span)
{
    static const std::vector<std::string> kTopFolders = {"Platform/", "Class/",  "Service/", "Shell/",   "Resources/",
                                                         "tests/",    "bench/",  "fuzz/",    "scripts/", ".ci/"};
    const bool inTree = std::any_of(kTopFolders.begin(), kTopFolders.end(),
                                    [&span](const std::string& folder) { return span.starts_with(folder); });
    if (!inTree || span.find_first_of("<>* \n") != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(span);
}

// A path names a file or folder as it stands, or a class by its header's
// path without the ".h".
bool namesSomethingInTheTree(const std::filesystem::path& path)
{
    const auto place = kSourceDirectory / path;
    return std::filesystem::exists(place) || std::filesystem::exists(place.string() + ".h");
}

using ReadmeTest = ShellTest;

TEST_F(ReadmeTest, EveryStopItNamesHasThatNumberInTheTour)
{
    const auto tours = tourStopNames();
    int references = 0;
    for (const auto& span : betweenBackticks(readmeText())) {
        if (const auto reference = stopReference(span)) {
            ++references;
            EXPECT_TRUE(hasStop(tours, *reference)) << span << " is not the tour's stop " << reference->number;
        }
    }
    EXPECT_GT(references, 0);
}

TEST_F(ReadmeTest, ThePngsItPromisesAreTheToursStops)
{
    const auto promises = promisedPngCounts(readmeText());
    ASSERT_FALSE(promises.empty());
    for (const auto& names : tourStopNames()) {
        for (const std::size_t promised : promises)
            EXPECT_EQ(promised, names.size());
    }
}

TEST_F(ReadmeTest, ItListsTheFuzzTargetsTheBuildMakes)
{
    // fuzz/CMakeLists.txt makes a target of every fuzz/<name>_fuzz.cpp.
    static const std::string kSuffix = "_fuzz";
    std::set<std::string> built;
    for (const auto& entry : std::filesystem::directory_iterator(kSourceDirectory / "fuzz")) {
        if (entry.path().filename().string().ends_with(kSuffix + ".cpp"))
            built.insert(entry.path().stem().string());
    }
    std::set<std::string> listed;
    for (const auto& span : betweenBackticks(readmeText())) {
        const bool targetName = span.size() > kSuffix.size() && isLowerAlpha(span.front()) &&
                                span.ends_with(kSuffix) &&
                                std::all_of(span.begin(), span.end(), [](char c) { return isLowerAlpha(c) || c == '_'; });
        if (targetName)
            listed.insert(span);
    }
    EXPECT_FALSE(built.empty());
    EXPECT_EQ(listed, built);
}

TEST_F(ReadmeTest, EveryFileAndFolderItNamesIsInTheTree)
{
    int paths = 0;
    for (const auto& span : betweenBackticks(readmeText())) {
        if (const auto path = treePath(span)) {
            ++paths;
            EXPECT_TRUE(namesSomethingInTheTree(*path)) << span << " names nothing in the source tree";
        }
    }
    EXPECT_GT(paths, 0);
}

}
