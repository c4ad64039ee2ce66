/*
 * Carries out composer steps against the window run. putPhotoInAlbum draws a JPEG and writes it to
 * the saved-photos folder under the client's data directory, so it has to run before the launch
 * that reads that folder. The other steps act on a presented CommentViewController in order: wait
 * for it, attach a photo, write, send. Each pumps the run until the composer's state shows the
 * step took effect, and reports a wait that runs out as nullptr or false.
 */
#include "Journeys/ComposerSteps.h"

#include "Community/CommentViewController.h"
#include "DesktopDevice.h"
#include "Foundation/StoreFile.h"
#include "Graphics/BitmapContext.h"
#include "Journeys/WindowRun.h"
#include "Presentation/PhotoSourceSheet.h"
#include "UI/Button.h"
#include "UI/ImagePickerController.h"
#include "UI/ScrollView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr kit::Size kPhotoPixels{800, 600};
constexpr double kPhotoQuality = 0.9;
constexpr const char* kPhotoFileName = "prize-photo.jpg";

// The album's thumbnails are the buttons of the picker's grid.
std::shared_ptr<kit::Button> firstThumbnail(kit::ImagePickerController& picker)
{
    // Only one level is searched: among the picker view's children, only scroll views are looked
    // into, and the first Button inside one is taken.
    for (const auto& child : picker.view()->subviews()) {
        if (!std::dynamic_pointer_cast<kit::ScrollView>(child))
            continue;
        for (const auto& cell : child->subviews()) {
            if (auto thumbnail = std::dynamic_pointer_cast<kit::Button>(cell))
                return thumbnail;
        }
    }
    // Also the answer while the grid has no buttons yet; attachAlbumPhoto calls this again on each
    // pump until one appears.
    return nullptr;
}

}

void ComposerSteps::putPhotoInAlbum()
{
    kit::BitmapContext context(kPhotoPixels, 1);
    // Later fills paint over earlier ones, so the two smaller rectangles sit on top of the
    // background.
    context.fillRect({0, 0, kPhotoPixels.width, kPhotoPixels.height}, kit::Color::rgb(235, 225, 205));
    context.fillRect({200, 150, 400, 300}, kit::Color::rgb(40, 90, 160));
    context.fillRect({330, 90, 140, 80}, kit::Color::rgb(255, 170, 25));
    const kit::Bytes jpeg = context.makeImage()->jpegData(kPhotoQuality);
    const auto folder = kit::StoreFile::dataDirectory() / DesktopDevice::kSavedPhotosFolderName;
    // Makes the folder on a fresh data directory so the file can be opened for writing.
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / kPhotoFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
}

std::shared_ptr<CommentViewController> ComposerSteps::waitForComposer(WindowRun& run)
{
    std::shared_ptr<CommentViewController> composer;
    // The composer is looked up again on each pass; it counts as shown only once its view is
    // loaded and its send button exists, since send clicks that button.
    const bool shown = run.pumpUntil([&] {
        composer = std::dynamic_pointer_cast<CommentViewController>(run.presented());
        return composer && composer->isViewLoaded() && composer->sendButton();
    });
    return shown ? composer : nullptr;
}

bool ComposerSteps::attachAlbumPhoto(WindowRun& run, CommentViewController& composer)
{
    run.click(composer.photoButton(0));
    // Fails when the photo-source sheet shows no album choice.
    if (!run.clickShowing(PhotoSourceSheet::kAlbumTitle))
        return false;
    std::shared_ptr<kit::Button> thumbnail;
    if (!run.pumpUntil([&] {
            // The picker is presented by the composer, not by the run's top screen.
            const auto shown = composer.presentedViewController();
            const auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(shown);
            thumbnail = picker ? firstThumbnail(*picker) : nullptr;
            return thumbnail != nullptr;
        }))
        return false;
    run.click(thumbnail);
    // Done only when slot 0 is filled and the picker has been dismissed.
    return run.pumpUntil([&] { return composer.slots().isFilled(0) && !composer.presentedViewController(); });
}

void ComposerSteps::write(WindowRun& run, CommentViewController& composer, const std::string& text)
{
    run.click(composer.textView());
    run.type(text);
    // Records a mismatch but lets the test go on.
    EXPECT_EQ(composer.textView()->text(), text);
}

bool ComposerSteps::send(WindowRun& run, CommentViewController& composer)
{
    run.click(composer.sendButton());
    // Sending is over once the composer stops sending and nothing is presented.
    return run.pumpUntil([&] { return !composer.isSending() && !run.presented(); });
}
