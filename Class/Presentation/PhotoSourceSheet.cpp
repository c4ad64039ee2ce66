/*
 * Shows the photo-source action sheet over the screen and routes the tapped title to the camera,
 * the album picker or the screen's own choice. A picked photo dismisses the picker and goes to the
 * picked block. The screen is held weakly, so every step that needs it first checks that it still
 * lives.
 */
#include "Presentation/PhotoSourceSheet.h"

#include "UI/ViewController.h"

#include <utility>
#include <vector>

PhotoSourceSheet::PhotoSourceSheet(std::weak_ptr<kit::ViewController> screen, Cropping cropping, Picked picked)
    : screen_(std::move(screen))
    , cropping_(cropping)
    , picked_(std::move(picked))
{
}

void PhotoSourceSheet::show(std::optional<OwnChoice> ownChoice)
{
    const auto screen = screen_.lock();
    if (!screen)
        return;
    // Stored before the sheet appears because the click handler matches the tapped title against
    // it; a later show() without a choice clears it.
    ownChoice_ = std::move(ownChoice);
    std::vector<std::string> choices = {kTakePhotoTitle, kAlbumTitle};
    if (ownChoice_)
        choices.push_back(ownChoice_->title);
    // The sheet gets this object as its delegate only weakly, so clicks reach it only while the
    // screen keeps the sheet.
    kit::ActionSheet::create("", weak_from_this(), std::string(kCancelTitle), std::nullopt, std::move(choices))
        ->showInView(screen->view());
}

void PhotoSourceSheet::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex)
{
    // Buttons are told apart by title, not by index, so where the extra choice sits does not
    // matter.
    const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    if (title == kTakePhotoTitle) {
        // On a device without a camera, a tap on the camera choice does nothing.
        if (kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera))
            openPicker(kit::ImagePickerSourceType::Camera);
    } else if (title == kAlbumTitle) {
        openPicker(kit::ImagePickerSourceType::PhotoLibrary);
    } else if (ownChoice_ && title == ownChoice_->title) {
        ownChoice_->chosen();
    }
}

void PhotoSourceSheet::openPicker(kit::ImagePickerSourceType source)
{
    const auto screen = screen_.lock();
    if (!screen)
        return;
    auto picker = kit::ImagePickerController::create();
    picker->setSourceType(source);
    // Square cropping turns on the picker's own editing; Off leaves editing off.
    picker->setAllowsEditing(cropping_ == Cropping::Square);
    picker->setDelegate(weak_from_this());
    screen->presentViewController(picker, true);
}

void PhotoSourceSheet::imagePickerControllerDidFinishPickingMediaWithInfo(kit::ImagePickerController& picker,
                                                                          const kit::PickedMedia& media)
{
    // The picker is dismissed even when the screen has gone, but the media is handed on only while
    // the screen lives.
    picker.dismissViewController(true);
    if (!screen_.expired())
        picked_(media);
}
