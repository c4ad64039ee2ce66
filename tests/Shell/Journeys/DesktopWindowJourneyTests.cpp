// The desktop window as a person uses it. Typing: a nickname with the letters
// that once pressed the phone's buttons typed into the profile's field, the
// field left with a click beside it, and the same letters struck again, with
// no airplane mode, no trip to the background, no shake and no push. The
// album: the invitation card saved from the QR panel lands in the photo folder
// that the pickers list, and the next picker shows it first.

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/VisitViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Device/PhotoAsset.h"
#include "Device/PhotoLibrary.h"
#include "Device/Shake.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/BitmapContext.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "Net/AirplaneMode.h"
#include "Presentation/PhotoSourceSheet.h"
#include "UI/Animation.h"
#include "UI/Application.h"
#include "UI/ImagePickerController.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every letter that once was a phone button, with others between.
constexpr const char* kLetters = "hashpaps";
// A point of the profile's page left of the avatar, beside every field and button.
constexpr kit::Point kBesideTheField{40, 120};
constexpr kit::Size kOlderPhotoPixels{120, 90};

// The profile, as the account tab's head row opens it, once `ready` holds.
std::shared_ptr<InforViewController> openProfile(WindowRun& run,
                                                 const std::function<bool(const InforViewController&)>& ready)
{
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    std::shared_ptr<NewUserTableCell> head;
    if (!run.pumpUntil([&] {
            const auto& account = run.delegate()->wel()->user();
            head = account->cellAt(NewUserCenterController::kHeadRow);
            return account->user() && !account->isRequesting() && head;
        }))
        return nullptr;
    run.click(head);
    return JourneySteps::waitForScreen<InforViewController>(run, ready);
}

// What would show if a letter had pressed a phone button.
struct PhoneButtons {
    int shakes = 0;
    std::shared_ptr<int> owner = std::make_shared<int>(0);

    PhoneButtons()
    {
        kit::NotificationCenter::defaultCenter().addObserver(owner, kit::kDeviceShakeNotification,
                                                             [this](const kit::Notification&) { ++shakes; });
    }
    ~PhoneButtons() { kit::NotificationCenter::defaultCenter().removeObserver(owner.get()); }
};

void expectNoPhoneButtonPressed(const WindowRun& run, const PhoneButtons& buttons,
                                const std::shared_ptr<kit::ViewController>& screen)
{
    EXPECT_FALSE(kit::AirplaneMode::isOn()) << "a letter turned airplane mode on";
    EXPECT_EQ(kit::Application::shared().state(), kit::ApplicationState::Active)
        << "a letter sent the application to the background";
    EXPECT_EQ(buttons.shakes, 0) << "a letter shook the phone";
    EXPECT_EQ(run.topScreen(), screen) << "a letter opened another screen";
    EXPECT_EQ(run.presented(), nullptr) << "a letter presented something";
}

using DesktopWindowJourneyTest = JourneyTest;

TEST_F(DesktopWindowJourneyTest, LettersTypedInAFieldAndBesideItNeverPressThePhonesButtons)
{
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const auto profile =
        openProfile(run, [](const InforViewController& screen) { return screen.textFiled() != nullptr; });
    ASSERT_NE(profile, nullptr) << "the profile did not open with its nickname field";
    const auto field = profile->textFiled();
    PhoneButtons buttons;

    run.click(field);
    ASSERT_TRUE(field->isEditing());
    run.strikeKeys(kLetters);
    EXPECT_EQ(field->text(), kLetters);
    expectNoPhoneButtonPressed(run, buttons, profile);

    // A click beside the field ends the editing; the letters struck now go
    // nowhere.
    run.clickAt(kBesideTheField);
    ASSERT_TRUE(run.pumpUntil([&] { return !field->isEditing() && !kit::Keyboard::shared().activeInput(); }));
    run.strikeKeys(kLetters);
    run.settle();
    EXPECT_EQ(field->text(), kLetters);
    expectNoPhoneButtonPressed(run, buttons, profile);

    // Back in the field, typing goes on where it stopped.
    run.click(field);
    run.strikeKeys("sp");
    EXPECT_EQ(field->text(), std::string(kLetters) + "sp");
    expectNoPhoneButtonPressed(run, buttons, profile);
}

void putOlderPhoto(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    kit::BitmapContext context(kOlderPhotoPixels, 1);
    context.fillRect({{0, 0}, kOlderPhotoPixels}, kit::Color::rgb(40, 160, 60));
    const kit::Bytes png = context.makeImage()->pngData();
    const auto file = folder / "older.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

std::vector<std::filesystem::path> savedJpegs(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".JPG")
            files.push_back(entry.path());
    }
    return files;
}

TEST_F(DesktopWindowJourneyTest, TheSavedInvitationCardIsTheFirstPhotoOfTheNextPicker)
{
    const auto photos = directory / "photos";
    putOlderPhoto(photos);
    kit::ScopedEnvironmentVariable photoFolder(kit::PhotoLibrary::kPhotoFolderVariable, photos.string());
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));

    // The invitation screen's QR panel, and its "保存".
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);
    ASSERT_TRUE(run.clickShowing(ActivityCenterViewController::kDailyTab));
    ASSERT_TRUE(run.clickShowing(VisitViewController::kTitle));
    const auto visit = JourneySteps::waitForScreen<VisitViewController>(run, [](const VisitViewController& screen) {
        return screen.vm() && screen.vm()->copyBtn() && !JourneySteps::loadingShows();
    });
    ASSERT_NE(visit, nullptr) << "the invitation screen did not load";
    ASSERT_TRUE(run.clickShowing(VisitViewController::kCodeTitle));
    ASSERT_TRUE(run.clickShowing(VisitViewController::kSaveTitle));
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(VisitViewController::kSavedToast); }));
    const auto saved = savedJpegs(photos);
    ASSERT_EQ(saved.size(), 1u) << "the card is not in the photo folder";
    const auto card = kit::Image::fromFile(saved.front());
    ASSERT_NE(card, nullptr);
    JourneySteps::leave(run, visit->headBar());

    // The next picker: the profile's avatar from the album.
    const auto profile = openProfile(run, [](const InforViewController& screen) {
        return screen.changeImageButton() != nullptr && kit::Animation::inFlightCount() == 0;
    });
    ASSERT_NE(profile, nullptr) << "the profile did not open";
    run.click(profile->changeImageButton());
    ASSERT_TRUE(run.clickShowing(PhotoSourceSheet::kAlbumTitle));
    std::shared_ptr<kit::ImagePickerController> picker;
    ASSERT_TRUE(run.pumpUntil([&] {
        picker = std::dynamic_pointer_cast<kit::ImagePickerController>(run.presented());
        return picker && picker->shownAssets().size() == 2;
    })) << "the picker does not list the card and the older photo";
    const auto& listed = picker->shownAssets();
    EXPECT_EQ(listed[0]->storedForm(), "JPG");
    EXPECT_EQ(listed[0]->dimensions(), (kit::Size{double(card->pixelWidth()), double(card->pixelHeight())}))
        << "the first photo is not the card";
    EXPECT_EQ(listed[1]->dimensions(), kOlderPhotoPixels);
}

}
