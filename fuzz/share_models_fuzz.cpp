// Arbitrary text read as the share-to-earn list reads its page reply: the
// entries go through the list model as page 1 and as a later page, each
// becomes a SharkContent with its picture height, and its share sheet is
// built (the content of every platform, with the Sina cut, and the items
// with their marks from the settings store). The reward and praise replies
// are read too. Nothing may crash, whatever kinds the keys hold.
#include "ActivityCentre/ShareList.h"
#include "ActivityCentre/ShareSheetBuilder.h"
#include "ActivityCentre/SharkContent.h"
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Wire/ActivityUI.h"
#include "Wire/ServiceReply.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr double kPictureWidth = 290;

// A settings file of its own for the whole run, removed at exit.
struct WorkDirectory {
    WorkDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "share-models-fuzz-XXXXXX").string();
        path = mkdtemp(pattern.data());
        kit::UserDefaults::resetStandard(path / kit::UserDefaults::kFileName);
    }
    ~WorkDirectory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void readEntry(const kit::Value& dictionary)
{
    const auto entry = SharkContent::initWithShareDictionary(dictionary);
    if (!std::isfinite(entry.pictureHeightForWidth(kPictureWidth)))
        std::abort();
    (void)ShareSheetBuilder::content(entry);
    if (ShareSheetBuilder::items(entry).size() > ShareSheetBuilder::kPlatforms.size())
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const WorkDirectory directory;
    const auto reply = ServiceReply::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto page = ActivityUI::readShareReward(reply)) {
        // A first page, the same reply again (stale), then as the next page.
        ShareList list;
        const auto first = list.requestPage();
        list.applyPage(first, *page);
        list.applyPage(first, *page);
        list.applyPage(list.requestPage(), *page);
        for (int row = 0; row < list.rowCount(); ++row)
            readEntry(list.entryAtRow(row));
    }
    (void)ActivityUI::readShareRewardGold(reply);
    (void)ActivityUI::readPutShareRewardUp(reply);
    kit::RunLoop::main().runMode(kit::Mode::Default, kit::Clock::now());
    return 0;
}
