#pragma once

#include "UI/ActionSheet.h"
#include "UI/ImagePickerController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class ViewController;
}

// The sheet a screen shows when the user taps where a photo goes: "拍照",
// "从相册选择", "取消" and, when the screen asks, one choice of its own (the
// composer's "删除"). "拍照" opens the camera only where the device has one;
// either source opens the picker over the screen, which dismisses it when a
// photo is picked and hands the photo to the screen. The screen keeps the
// sheet; nothing comes back once the screen has gone. Main thread.
class PhotoSourceSheet : public kit::ActionSheetDelegate,
                         public kit::ImagePickerControllerDelegate,
                         public std::enable_shared_from_this<PhotoSourceSheet> {
public:
    static constexpr const char* kTakePhotoTitle = "拍照";
    static constexpr const char* kAlbumTitle = "从相册选择";
    static constexpr const char* kCancelTitle = "取消";

    enum class Cropping { Off, Square };
    using Picked = std::function<void(const kit::PickedMedia&)>;
    // A choice of the screen's own below the two sources.
    struct OwnChoice {
        std::string title;
        std::function<void()> chosen;
    };

    PhotoSourceSheet(std::weak_ptr<kit::ViewController> screen, Cropping cropping, Picked picked);

    // The sheet of `screen`, handing a picked photo to its member `picked`
    // while the screen lives.
    template <class Screen>
    static std::shared_ptr<PhotoSourceSheet> of(const std::shared_ptr<Screen>& screen, Cropping cropping,
                                                void (Screen::*picked)(const kit::PickedMedia&))
    {
        const std::weak_ptr<Screen> weak = screen;
        return std::make_shared<PhotoSourceSheet>(weak, cropping, [weak, picked](const kit::PickedMedia& media) {
            if (const auto shown = weak.lock())
                (*shown.*picked)(media);
        });
    }

    // Shows the sheet over the screen's view, with `ownChoice` when given.
    void show(std::optional<OwnChoice> ownChoice = std::nullopt);

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(kit::ImagePickerController& picker,
                                                            const kit::PickedMedia& media) override;

private:
    void openPicker(kit::ImagePickerSourceType source);

    std::weak_ptr<kit::ViewController> screen_;
    Cropping cropping_;
    Picked picked_;
    std::optional<OwnChoice> ownChoice_;
};
