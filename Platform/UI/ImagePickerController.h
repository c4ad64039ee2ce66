#pragma once

#include "Device/PhotoAsset.h"
#include "Graphics/Image.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The system's photo chooser, presented modally by a screen that wants a
// picture: from the photo library (the saved-photos album of PhotoLibrary,
// newest first, as a grid of thumbnails) or from the camera (Camera: the
// view shows what the lens sees and a shutter button takes it). The picker
// hands the chosen picture to its delegate and leaves dismissing to it; a
// tap on "取消" (cancel) tells the delegate, whose default dismisses the
// picker.
//
// isSourceTypeAvailable() says whether a source can be used: the library
// always, the camera only when the device has one. The picture handed over
// is the full-size original, upright. With editing allowed the picker also
// hands over the edited picture: the user's crop to the picker's square,
// which here is the largest centred square of the original.
//
// A test (or the shell) picks as a person would, through pickAssetAt(),
// takePicture() and cancel(), or by tapping the thumbnails and buttons.
//
// Main thread only.
namespace kit {

class Button;
class ImagePickerController;
class ImageView;
class ScrollView;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

// What was picked: the picture and the platform's media type of it.
struct PickedMedia {
    static constexpr const char* kImageMediaType = "public.image";

    std::shared_ptr<const Image> originalImage;
    std::string mediaType = kImageMediaType;
    ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
    // The square crop, only when editing was allowed.
    std::shared_ptr<const Image> editedImage;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const PickedMedia& media) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    static constexpr double kBarHeightPoints = 64;
    static constexpr double kThumbnailPoints = 75;
    static constexpr double kThumbnailGapPoints = 4;
    static constexpr double kShutterPoints = 66;
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kLibraryTitle = "照片";
    static constexpr const char* kCameraTitle = "拍照";

    static bool isSourceTypeAvailable(ImagePickerSourceType type);
    static std::shared_ptr<ImagePickerController> create();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    // Set before the picker is presented.
    void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The library's photos as shown, newest first (empty for the camera).
    const std::vector<std::shared_ptr<PhotoAsset>>& shownAssets() const { return assets_; }
    std::shared_ptr<Button> cancelButton() const { return cancelButton_; }
    std::shared_ptr<Button> shutterButton() const { return shutterButton_; }

    // What a person does.
    void pickAssetAt(std::size_t index);
    void takePicture();
    void cancel();

    void loadView() override;
    void viewDidLoad() override;

private:
    void buildBar();
    void buildLibrary();
    void buildCamera();
    void showAssets(std::vector<std::shared_ptr<PhotoAsset>> assets);
    void finishWith(std::shared_ptr<const Image> picture);

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::vector<std::shared_ptr<PhotoAsset>> assets_;
    std::shared_ptr<ScrollView> grid_;
    std::shared_ptr<ImageView> viewfinder_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<Button> shutterButton_;
    std::shared_ptr<const Image> nextShot_;
};

}
