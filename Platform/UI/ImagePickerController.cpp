/*
 * Builds the picker's screen from its source type and turns a person's choice into a delegate
 * call. loadView makes a full-screen root, and viewDidLoad fills it with either the library grid
 * or the camera viewfinder and shutter, then adds the title bar. On the library path the
 * saved-photos album is enumerated through a callback, and the collected assets go to showAssets,
 * whose thumbnails call pickAssetAt by index; the shutter calls takePicture. Both end in
 * finishWith, which builds a PickedMedia for the delegate, while cancel goes to the delegate or
 * dismisses the picker itself.
 */
#include "UI/ImagePickerController.h"

#include "Device/Camera.h"
#include "Device/PhotoLibrary.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"

#include <algorithm>

namespace kit {

namespace {

constexpr double kBarTitleFontSize = 17;
constexpr double kCancelButtonWidthPoints = 60;
constexpr double kStatusBarPoints = 20;
constexpr Color kBarColor = Color::rgba(0, 0, 0, 0.8);
constexpr Color kCameraBackground = Color::black();

// What the user's crop to the square gives when they do not move it: the
// largest centred square of the picture.
std::shared_ptr<const Image> centredSquare(const Image& picture)
{
    // Integer division floors the offset: a 4000×3000 picture gives side 3000 and the rect {500,
    // 0, 3000, 3000}; a 5×2 one gives side 2 at x 1.
    const int width = picture.pixelWidth();
    const int height = picture.pixelHeight();
    const int side = std::min(width, height);
    return picture.cropped(Rect{double((width - side) / 2), double((height - side) / 2), double(side), double(side)});
}

}

// Used by delegates that do not override the cancel callback: the picker is dismissed, animated.
void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker)
{
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type)
{
    // Every source but the camera counts as available without any check.
    return type != ImagePickerSourceType::Camera || Camera::shared().isAvailable();
}

std::shared_ptr<ImagePickerController> ImagePickerController::create()
{
    return std::make_shared<ImagePickerController>();
}

void ImagePickerController::loadView()
{
    auto root = View::create(Screen::main().bounds());
    // Camera mode gets a black backdrop behind the viewfinder, the library a white one.
    root->setBackgroundColor(sourceType_ == ImagePickerSourceType::Camera ? kCameraBackground : Color::white());
    setView(root);
}

void ImagePickerController::viewDidLoad()
{
    if (sourceType_ == ImagePickerSourceType::Camera) {
        buildCamera();
    } else {
        buildLibrary();
    }
    // The bar is built after the content, so it is the last subview added to the root.
    buildBar();
}

void ImagePickerController::buildBar()
{
    const double width = view()->bounds().width();
    auto bar = View::create({0, 0, width, kBarHeightPoints});
    bar->setBackgroundColor(kBarColor);
    // The bar's top kStatusBarPoints stay empty; the title and the cancel button share the
    // remaining row, 64 − 20 = 44 points high.
    const double rowHeight = kBarHeightPoints - kStatusBarPoints;
    auto title = Label::create({0, kStatusBarPoints, width, rowHeight});
    title->setText(sourceType_ == ImagePickerSourceType::Camera ? kCameraTitle : kLibraryTitle);
    title->setFont(Font::boldSystemFont(kBarTitleFontSize));
    title->setTextColor(Color::white());
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    // Pinned to the bar's right edge: on a 320-point-wide view it starts at x 260.
    cancelButton_ = Button::create({width - kCancelButtonWidthPoints, kStatusBarPoints, kCancelButtonWidthPoints, rowHeight});
    cancelButton_->setTitle(kCancelTitle, ControlState::Normal);
    cancelButton_->setTitleColor(Color::white(), ControlState::Normal);
    cancelButton_->addTarget(std::static_pointer_cast<ImagePickerController>(shared_from_this()), "cancel",
                             &ImagePickerController::cancel, ControlEvents::TouchUpInside);
    bar->addSubview(cancelButton_);
    view()->addSubview(bar);
}

void ImagePickerController::buildLibrary()
{
    grid_ = ScrollView::create({0, kBarHeightPoints, view()->bounds().width(),
                                view()->bounds().height() - kBarHeightPoints});
    grid_->setAlwaysBounceVertical(true);
    view()->addSubview(grid_);
    // Weak, so a picker that is gone before the enumeration ends is not kept alive by the
    // callback; the collected assets are then dropped.
    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    // Shared across every call of the callback, since the assets arrive one album at a time and
    // are shown only at the end.
    auto collected = std::make_shared<std::vector<std::shared_ptr<PhotoAsset>>>();
    PhotoLibrary::shared().enumerateGroupsWithTypes(
        PhotoAlbumType::SavedPhotos,
        [weak, collected](const std::shared_ptr<PhotoAlbum>& album) {
            // A non-null album adds its photos; a null album is treated as the end of the
            // enumeration.
            if (album) {
                album->setAssetsFilter(PhotoAssetsFilter::AllPhotos);
                album->enumerateAssets([&](const std::shared_ptr<PhotoAsset>& asset, int, bool&) {
                    if (asset) {
                        collected->push_back(asset);
                    }
                });
                return;
            }
            if (auto picker = weak.lock()) {
                // Reversed so the last asset enumerated is shown first.
                std::ranges::reverse(*collected);
                picker->showAssets(std::move(*collected));
            }
        },
        [](const Error&) {});
}

void ImagePickerController::showAssets(std::vector<std::shared_ptr<PhotoAsset>> assets)
{
    assets_ = std::move(assets);
    const double step = kThumbnailPoints + kThumbnailGapPoints;
    // How many thumbnails fit across after the leading gap, at least one: a 320-point grid gives
    // (320 − 4) / 79 = 4 columns.
    const int columns = std::max(1, static_cast<int>((grid_->bounds().width() - kThumbnailGapPoints) / step));
    for (std::size_t index = 0; index < assets_.size(); ++index) {
        // Fills row by row: with 4 columns, index 5 is column 1, row 1, placed at (83, 83).
        const int column = static_cast<int>(index) % columns;
        const int row = static_cast<int>(index) / columns;
        auto thumbnail = Button::create({kThumbnailGapPoints + column * step, kThumbnailGapPoints + row * step,
                                         kThumbnailPoints, kThumbnailPoints});
        thumbnail->setBackgroundImage(assets_[index]->thumbnail(), ControlState::Normal);
        std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
        // The action captures the index, not the asset; pickAssetAt checks it against assets_ when
        // the tap comes.
        thumbnail->addAction("pick", ControlEvents::TouchUpInside, [weak, index](Control&) {
            if (auto picker = weak.lock()) {
                picker->pickAssetAt(index);
            }
        });
        grid_->addSubview(thumbnail);
    }
    // Rounds up: 9 assets in 4 columns make 3 rows and a content height of 4 + 3 × 79 = 241; no
    // assets give a height of 4.
    const auto rows = (assets_.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    grid_->setContentSize({grid_->bounds().width(), kThumbnailGapPoints + static_cast<double>(rows) * step});
}

void ImagePickerController::buildCamera()
{
    const Rect bounds = view()->bounds();
    // The camera is asked for one picture when the view is built; the viewfinder shows it and
    // takePicture hands over that same image.
    nextShot_ = Camera::shared().takePicture();
    viewfinder_ = ImageView::create(Rect{0, kBarHeightPoints, bounds.width(),
                                         bounds.height() - kBarHeightPoints - kShutterPoints - 2 * kThumbnailGapPoints});
    viewfinder_->setContentMode(ContentMode::AspectFit);
    viewfinder_->setImage(nextShot_);
    view()->addSubview(viewfinder_);
    // Centred horizontally, with its bottom kThumbnailGapPoints above the view's bottom edge.
    shutterButton_ = Button::create({(bounds.width() - kShutterPoints) / 2, bounds.maxY() - kShutterPoints - kThumbnailGapPoints,
                                     kShutterPoints, kShutterPoints});
    shutterButton_->setBackgroundColor(Color::white());
    shutterButton_->setCornerRadius(kShutterPoints / 2);
    shutterButton_->addTarget(std::static_pointer_cast<ImagePickerController>(shared_from_this()), "takePicture",
                              &ImagePickerController::takePicture, ControlEvents::TouchUpInside);
    view()->addSubview(shutterButton_);
}

void ImagePickerController::pickAssetAt(std::size_t index)
{
    if (index < assets_.size()) {
        finishWith(assets_[index]->fullResolutionImage());
    }
}

void ImagePickerController::takePicture()
{
    // Does nothing in library mode or when the camera gave no picture.
    if (sourceType_ == ImagePickerSourceType::Camera && nextShot_) {
        finishWith(nextShot_);
    }
}

void ImagePickerController::finishWith(std::shared_ptr<const Image> picture)
{
    if (!picture) {
        return;
    }
    // Holds a strong reference so the picker stays alive through the delegate call, even if the
    // delegate drops its other references while dismissing it.
    const auto self = shared_from_this();
    if (const auto watcher = delegate()) {
        // The square crop is made only when editing is allowed; otherwise editedImage stays null.
        // Without a delegate the picture is dropped.
        auto edited = allowsEditing_ ? centredSquare(*picture) : nullptr;
        watcher->imagePickerControllerDidFinishPickingMediaWithInfo(
            *this, PickedMedia{std::move(picture), PickedMedia::kImageMediaType, sourceType_, std::move(edited)});
    }
}

void ImagePickerController::cancel()
{
    // Keeps the picker alive through the delegate call, as in finishWith.
    const auto self = shared_from_this();
    if (const auto watcher = delegate()) {
        watcher->imagePickerControllerDidCancel(*this);
    } else {
        // With no delegate the picker dismisses itself, as the delegate's default would.
        dismissViewController(true);
    }
}

}
