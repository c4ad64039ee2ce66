// The account made the user's own, and kept: on the profile screen the user
// replaces the avatar with a photo of the album (the sheet, the photo
// library, its square crop, the upload) and names themself; the account
// tab's head row shows both. The program is closed and started again over
// the same data: the head row still shows the nickname and the picture, and
// the service holds and serves that same picture as the user's avatar.
// The operator's messages, once the message centre has shown them, bring
// no unread badge back when the program and the service start again.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Community/MessageViewController.h"
#include "DesktopDevice.h"
#include "Graphics/BitmapContext.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "MyAccount/User.h"
#include "Presentation/PhotoSourceSheet.h"
#include "UI/Button.h"
#include "UI/ImagePickerController.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The nickname typed on the profile screen; the head row's label and the service's show-user
// output are both compared against it.
constexpr const char* kNickname = "晨跑的豆豆";
// The album's photo: an orange square between two green bands, so that its
// square crop is orange to the edges.
constexpr kit::Size kPhotoPixels{400, 300};
// Each green band is 50 of the 400 columns, leaving an orange 300 by 300 centre, exactly the size
// of the 300 by 300 square crop.
constexpr double kBandPixels = 50;
constexpr kit::Color kCentre = kit::Color::rgb(255, 140, 20);
constexpr kit::Color kBand = kit::Color::rgb(40, 160, 60);
// Scaling and the service's JPEG blur colours a little.
constexpr double kColourTolerance = 24;

// Writes the photo as a PNG into the saved-photos folder under the given data directory, creating
// the folder first.
void putPhotoInTheAlbum(const std::filesystem::path& dataDirectory)
{
    kit::BitmapContext context(kPhotoPixels, 1);
    context.fillRect({0, 0, kPhotoPixels.width, kPhotoPixels.height}, kBand);
    // Painted over the full green fill, so only columns 0 to 49 and 350 to 399 stay green.
    context.fillRect({kBandPixels, 0, kPhotoPixels.width - 2 * kBandPixels, kPhotoPixels.height}, kCentre);
    const auto folder = dataDirectory / DesktopDevice::kSavedPhotosFolderName;
    std::filesystem::create_directories(folder);
    const kit::Bytes png = context.makeImage()->pngData();
    std::ofstream(folder / "photo.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Compares each 0 to 255 channel separately; for example, a red of 240 against 255 passes (15),
// while 230 fails (25).
bool isNear(kit::Color shown, kit::Color expected)
{
    return std::abs(shown.red255() - expected.red255()) <= kColourTolerance &&
           std::abs(shown.green255() - expected.green255()) <= kColourTolerance &&
           std::abs(shown.blue255() - expected.blue255()) <= kColourTolerance;
}

// Whether a picture is the album photo's square crop: square, and the
// photo's centre colour from edge to edge.
bool isTheCroppedPhoto(const kit::Image& picture)
{
    const int width = picture.pixelWidth();
    const int height = picture.pixelHeight();
    // Rejects an empty picture before any pixel is read.
    if (width != height || width == 0)
        return false;
    // Samples the middle row at the centre and one pixel in from each side; a crop that took in a
    // green band fails at an edge.
    return isNear(picture.pixelAt(width / 2, height / 2), kCentre) && isNear(picture.pixelAt(1, height / 2), kCentre) &&
           isNear(picture.pixelAt(width - 2, height / 2), kCentre);
}

std::shared_ptr<kit::NavigationController> rootNavigation(const WindowRun& run)
{
    // Null when the window's root is not a navigation controller.
    return std::dynamic_pointer_cast<kit::NavigationController>(run.delegate()->window()->rootController());
}

std::shared_ptr<InforViewController> shownProfile(const WindowRun& run)
{
    const auto navigation = rootNavigation(run);
    // Null unless the top controller is the profile screen, which lets the pumps below wait for it
    // to open and to close.
    return navigation ? std::dynamic_pointer_cast<InforViewController>(navigation->topViewController()) : nullptr;
}

std::shared_ptr<NewUserTableCell> headRow(const WindowRun& run)
{
    // Can be null until the account table has built the row, which is why openAccountTab waits on
    // it.
    return run.delegate()->wel()->user()->cellAt(NewUserCenterController::kHeadRow);
}

// The account tab, its profile loaded from the service.
void openAccountTab(WindowRun& run)
{
    // The tab bar is used only once the task list has loaded.
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    // Waits for a fetched user, no request in flight, and a built head row.
    ASSERT_TRUE(run.pumpUntil([&] {
        const auto& account = run.delegate()->wel()->user();
        return account->user() && !account->isRequesting() && headRow(run);
    })) << "the account tab did not load";
}

// A depth-first search in subview order for the first button with a normal-state background image,
// which is how a picker thumbnail is recognised here.
std::shared_ptr<kit::Button> firstThumbnail(const kit::View& view)
{
    for (const auto& subview : view.subviews()) {
        const auto button = std::dynamic_pointer_cast<kit::Button>(subview);
        if (button && button->backgroundImage(kit::ControlState::Normal))
            return button;
        if (auto found = firstThumbnail(*subview))
            return found;
    }
    return nullptr;
}

// The sheet's "从相册选择", the album's photo, the upload.
void changeAvatar(WindowRun& run, InforViewController& profile)
{
    run.click(profile.changeImageButton());
    ASSERT_TRUE(run.clickShowing(PhotoSourceSheet::kAlbumTitle));
    std::shared_ptr<kit::Button> thumbnail;
    // The picker and its thumbnails appear on later pumps, so the search repeats until a thumbnail
    // is found or the pump gives up.
    ASSERT_TRUE(run.pumpUntil([&] {
        const auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(run.presented());
        thumbnail = picker ? firstThumbnail(*picker->view()) : nullptr;
        return thumbnail != nullptr;
    })) << "the photo library shows no photo";
    run.click(thumbnail);
    // The avatar-changed toast marks the upload as done.
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(InforViewController::kAvatarChanged); }))
        << "the avatar did not go up";
    // Waits until nothing is presented before the profile is used again.
    ASSERT_TRUE(run.pumpUntil([&] { return !run.presented(); }));
}

void chooseNickname(WindowRun& run, InforViewController& profile)
{
    // Fails with a message rather than clicking a null field.
    ASSERT_NE(profile.textFiled(), nullptr) << "a new user's profile offers no nickname field";
    run.click(profile.textFiled());
    run.type(kNickname);
    // The name-set toast confirms that the claim went through.
    run.click(profile.claimButton());
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(InforViewController::kNameSet); }))
        << "the nickname was not taken";
}

bool headRowShowsTheAccount(const WindowRun& run)
{
    const auto head = headRow(run);
    const auto picture = head ? head->userIcon()->image() : nullptr;
    // Requires the row's own label and some shown label to carry the nickname, and the row's icon
    // to be the cropped photo; a missing row or picture gives false.
    return head && head->erinnernLab()->text() == kNickname && ShownViews::label(kNickname) && picture &&
           isTheCroppedPhoto(*picture);
}

// No operator's command prints the avatar's address.
std::optional<std::string> avatarAddressAtTheService(const LocalService& service, const std::string& user)
{
    // Read from the service's database; std::stoll throws if the user id is not numeric.
    return ServiceDatabase(service.database()).iconAddress(std::stoll(user));
}

std::shared_ptr<const kit::Image> pictureServedAt(const LocalService& service, const std::string& address)
{
    httplib::Client client("127.0.0.1", service.port());
    const auto response = client.Get(address.c_str());
    // No response or a non-200 status gives nullptr, which the test reports together with the
    // address.
    if (!response || response->status != 200)
        return nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
    return kit::Image::decode(std::span(bytes, response->body.size()));
}

// Joins the admin command's lines; a failed command gives empty text, so a search in it finds
// nothing.
std::string printed(const std::optional<std::vector<std::string>>& lines)
{
    std::string text;
    for (const auto& line : lines.value_or(std::vector<std::string>{}))
        text += line + "\n";
    return text;
}

using AccountJourneyTest = JourneyTest;

TEST_F(AccountJourneyTest, NicknameAndAvatarChangedShowInTheHeadRowAndSurviveARestart)
{
    // The photo is in the client data directory before the first launch opens the album.
    putPhotoInTheAlbum(directory / "client");
    {
        WindowRun& run = launch();
        ASSERT_NO_FATAL_FAILURE(openAccountTab(run));
        // Kept so that the check after the upload can tell that the service replaced the avatar.
        const auto demoAvatar = avatarAddressAtTheService(service, userId());
        run.click(headRow(run));
        std::shared_ptr<InforViewController> profile;
        ASSERT_TRUE(run.pumpUntil([&] { return (profile = shownProfile(run)) != nullptr; }));

        ASSERT_NO_FATAL_FAILURE(changeAvatar(run, *profile));
        // The profile shows the crop as soon as the upload's toast appears.
        EXPECT_TRUE(isTheCroppedPhoto(*profile->headImage()->image()));
        EXPECT_NE(avatarAddressAtTheService(service, userId()), demoAvatar);
        ASSERT_NO_FATAL_FAILURE(chooseNickname(run, *profile));

        // Claiming the nickname closes the profile; the head row is checked only after that.
        ASSERT_TRUE(run.pumpUntil([&] { return !shownProfile(run); })) << "the profile did not close";
        EXPECT_TRUE(run.pumpUntil([&] { return headRowShowsTheAccount(run); }));
    }
    // Runs after the first window's scope has ended.
    EXPECT_NE(printed(service.admin({"show-user", userId()})).find(kNickname), std::string::npos)
        << "the service does not hold the nickname";

    // A new launch over the same data stands for the restart.
    WindowRun& run = launch();
    ASSERT_NO_FATAL_FAILURE(openAccountTab(run));
    EXPECT_TRUE(run.pumpUntil([&] { return headRowShowsTheAccount(run); }))
        << "the head row lost the nickname or the avatar with the restart";

    // The picture served by the service must itself be the crop, not only the copy the program
    // shows.
    const auto address = avatarAddressAtTheService(service, userId());
    ASSERT_TRUE(address);
    const auto served = pictureServedAt(service, *address);
    ASSERT_NE(served, nullptr) << "the service does not serve the avatar at " << *address;
    EXPECT_TRUE(isTheCroppedPhoto(*served));
}

// The message row's unread badge: its text, or nothing while it is hidden.
std::string unreadBadge(const WindowRun& run)
{
    const auto row = run.delegate()->wel()->user()->cellAt(NewUserCenterController::kMessagesRow);
    // A missing row and a hidden label both read as no badge.
    if (!row || row->messageLabel()->isHidden())
        return "";
    return row->messageLabel()->text();
}

TEST_F(AccountJourneyTest, MessagesShownInTheMessageCentreLeaveNoBadgeAfterARestart)
{
    {
        WindowRun& run = launch();
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
        // Three messages sent while the program runs, so the badge should read "3" once the
        // account tab loads.
        for (const char* text : {"您的问题已收到", "话费已充值", "欢迎参加活动"})
            ASSERT_TRUE(service.admin({"send-message", userId(), text})) << "the operator could not write";
        ASSERT_NO_FATAL_FAILURE(openAccountTab(run));
        ASSERT_TRUE(run.pumpUntil([&] { return unreadBadge(run) == "3"; })) << "badge: " << unreadBadge(run);

        run.click(run.delegate()->wel()->user()->cellAt(NewUserCenterController::kMessagesRow));
        // Waits for the message centre to list at least the three messages sent.
        const auto centre = JourneySteps::waitForScreen<MessageViewController>(
            run, [](const MessageViewController& shown) { return shown.list().entries().size() >= 3; });
        ASSERT_TRUE(centre) << "the message centre did not list the messages";
        EXPECT_TRUE(run.pumpUntil([] { return ShownViews::label("欢迎参加活动") != nullptr; }));
        JourneySteps::leave(run, centre->headBar());
        // The badge must clear as soon as the message centre is left.
        EXPECT_EQ(unreadBadge(run), "");
    }
    // The service restarts as well, so the read marks must outlast both the program and the
    // service.
    service.stop();
    ASSERT_TRUE(service.start());

    WindowRun& run = launch();
    ASSERT_NO_FATAL_FAILURE(openAccountTab(run));
    EXPECT_EQ(unreadBadge(run), "") << "the messages shown count as unread again";
    ASSERT_TRUE(service.admin({"send-message", userId(), "新的回复"}));
    // Leaving the account tab and coming back is how the test brings up the new message's count of
    // 1.
    JourneySteps::chooseTab(run, RVViewController::Tab::TaskHall);
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    EXPECT_TRUE(run.pumpUntil([&] { return unreadBadge(run) == "1"; })) << "badge: " << unreadBadge(run);
}

}
