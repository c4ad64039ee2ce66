// Task icons from the network in the task hall: an icon full of compressed
// text chunks, one whose data carries gigabytes of zeros after its rows and
// a progressive JPEG of hundreds of scans are refused, their rows keep the
// placeholder, and the hall goes on with the other tasks' icons and their
// opening.

#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"
#include "Presentation/SDWebCacheCategory.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskViewController.h"
#include "TaskHallDriver.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"
#include "support/PngData.h"
#include "support/PngTextChunks.h"
#include "support/ProgressiveJpeg.h"
#include "support/Wire/QuenmoorReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kModule = "QuenmoorUI";
constexpr const char* kBombAddress = "http://icons.example/bomb.png";
constexpr const char* kDataBombAddress = "http://icons.example/data-bomb.png";
constexpr const char* kScanBombAddress = "http://icons.example/scan-bomb.jpg";
constexpr const char* kIconAddress = "http://icons.example/green.png";
constexpr kit::Color kBombColour = kit::Color::rgb(255, 0, 0);
constexpr kit::Color kIconColour = kit::Color::rgb(0, 200, 0);
// A hundred texts, each inflating to just under libpng's own cap on an
// ancillary chunk.
constexpr std::size_t kBombTexts = 100;
// 100 texts of 7,900,000 bytes each inflate to about 790,000,000 bytes in all.
constexpr std::size_t kTextBytes = 7'900'000;
// A 640 by 640 picture whose one data stream carries 4 GiB of zeros after
// its rows: 4.2 MB on the wire.
constexpr PngLayout kDataBombLayout{.width = 640, .height = 640};
// 4 × 1024 × 1024 × 1024 = 4,294,967,296 zero bytes.
constexpr std::uint64_t kDataBombZeros = std::uint64_t{4} * 1024 * 1024 * 1024;

// A 114 by 114 PNG at scale 1 in one flat colour, returned as a string so it can be built on by
// pngWithTexts.
std::string iconOf(kit::Color colour)
{
    kit::BitmapContext context({114, 114}, 1);
    context.fillRect({0, 0, 114, 114}, colour);
    const auto bytes = context.makeImage()->pngData();
    return std::string(bytes.begin(), bytes.end());
}

kit::Bytes asBytes(const std::string& text)
{
    return kit::Bytes(text.begin(), text.end());
}

class TaskHallIconTest : public ScreenTest {
protected:
    TaskHallIconTest()
    {
        // The three oversized files are built once and captured by value, so each fetch returns
        // the same bytes. The green icon is rendered again on each fetch, and any other URL gets
        // nothing.
        const auto bomb = pngWithTexts(iconOf(kBombColour), PngTextKind::Compressed, kBombTexts, kTextBytes);
        const auto dataBomb = pngWithData(kDataBombLayout, {.trailingZeros = kDataBombZeros});
        const auto scanBomb = progressiveJpeg(114, 114, kProgressiveJpegMostScans);
        SDWebCacheCategory::setFetcher([bomb, dataBomb, scanBomb](const std::string& url) -> std::optional<kit::Bytes> {
            if (url == kBombAddress) {
                return asBytes(bomb);
            }
            if (url == kDataBombAddress) {
                return asBytes(dataBomb);
            }
            if (url == kScanBombAddress) {
                return asBytes(scanBomb);
            }
            if (url == kIconAddress) {
                return asBytes(iconOf(kIconColour));
            }
            return std::nullopt;
        });
        // Signs in and shows the hall through the fixture's own helpers before any test runs.
        signIn();
        navigation = show(screen);
    }

    std::shared_ptr<TaskAppCell> headRow(const std::string& title)
    {
        const auto path = hall.headRowOf(title);
        return path ? std::dynamic_pointer_cast<TaskAppCell>(hall.reveal(*path)) : nullptr;
    }

    // With no image the result is clear, which never equals kIconColour.
    static kit::Color centreOf(const kit::ImageView& view)
    {
        const auto image = view.image();
        return image ? image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2) : kit::Color::clear();
    }

    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation;
    // Built after screen in declaration order, using the environment and finger the fixture
    // provides.
    TaskHallDriver hall{env, touch, screen};
};

TEST_F(TaskHallIconTest, IconsThatCostFarMoreThanTheirPixelsKeepThePlaceholderAndTheHallGoesOn)
{
    // An empty special-mission reply, then one apps page of four tasks, each pointing at one of
    // the prepared icon URLs.
    service.reply(kModule, "SpecalMission", QuenmoorReplies::specialMission({}));
    service.reply(kModule, "GetApps1",
                  QuenmoorReplies::appsPage({.apps = {QuenmoorReplies::appTask({.appId = 1, .icon = kBombAddress}),
                                                      QuenmoorReplies::appTask({.appId = 2, .icon = kIconAddress}),
                                                      QuenmoorReplies::appTask({.appId = 3, .icon = kDataBombAddress}),
                                                      QuenmoorReplies::appTask({.appId = 4, .icon = kScanBombAddress})}}));
    ASSERT_TRUE(hall.loadFirstList());
    for (const char* title : {"应用1", "应用2", "应用3", "应用4"}) {
        // Each head row is scrolled into view and must exist before the environment is pumped to
        // idle.
        ASSERT_NE(headRow(title), nullptr) << title;
    }
    env.runUntilIdle();

    for (const char* bombTitle : {"应用1", "应用3", "应用4"}) {
        const auto bombRow = headRow(bombTitle);
        ASSERT_NE(bombRow, nullptr) << bombTitle;
        // Each refused icon must leave exactly the image Image::named returns for the placeholder
        // at the screen's scale.
        EXPECT_EQ(bombRow->appIconImg()->image(),
                  kit::Image::named(TaskAppCell::kPlaceholderImage, kit::Screen::main().scale()))
            << bombTitle;
    }
    const auto iconRow = headRow("应用2");
    ASSERT_NE(iconRow, nullptr);
    // The good icon's centre pixel must be its fill colour, so it was decoded and shown.
    EXPECT_EQ(centreOf(*iconRow->appIconImg()), kIconColour);

    // After the refusals the hall still opens a task and shows its install button.
    EXPECT_TRUE(hall.openTask("应用2"));
    EXPECT_TRUE(hall.installButton());
}

}
