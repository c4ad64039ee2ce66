/*
 * Implements the shared photo library. It is made lazily, and on first use it reads its folder and
 * its permission answer from the environment. Album walks and picture writes are queued on the
 * main queue, and written photos can also be mirrored into a folder on disk. Both queued calls
 * capture only a weak pointer, so a library dropped by resetShared() before its block runs answers
 * nothing. Each queued block first settles permission through resolveAccess().
 */
#include "Device/PhotoLibrary.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

namespace kit {

namespace {

// A function-local static, so the slot exists from the first call; resetShared() empties it, and
// the next shared() fills it again.
std::shared_ptr<PhotoLibrary>& sharedSlot()
{
    static std::shared_ptr<PhotoLibrary> library;
    return library;
}

std::string lowercase(std::string text)
{
    // Casting to unsigned char keeps std::tolower defined for bytes above 127.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isPictureFile(const std::filesystem::directory_entry& entry)
{
    // The extension is lowercased first, so "IMG.JPG", "a.Png" and "b.jpeg" are all accepted.
    const std::string extension = lowercase(entry.path().extension().string());
    return entry.is_regular_file() && (extension == ".png" || extension == ".jpg" || extension == ".jpeg");
}

Clock::TimePoint modificationSeconds(const std::filesystem::path& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        // A file whose time cannot be read is dated 0, so it sorts before every other file.
        return 0;
    }
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration<double>(system.time_since_epoch()).count();
}

// Expects a lowercased name; any other name gives nothing, and the prompt answer stays as it was.
std::optional<PhotoAuthorizationStatus> statusNamed(std::string_view name)
{
    if (name == "denied")
        return PhotoAuthorizationStatus::Denied;
    if (name == "restricted")
        return PhotoAuthorizationStatus::Restricted;
    if (name == "authorized")
        return PhotoAuthorizationStatus::Authorized;
    return std::nullopt;
}

Error accessDenied()
{
    return Error(PhotoLibrary::kErrorDomain, PhotoLibrary::kAccessDeniedError, "User denied access");
}

}

PhotoLibrary& PhotoLibrary::shared()
{
    // Made on the first call and again after each resetShared(); the environment is read only
    // then, so changing the variables later does not touch an existing library.
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_shared<PhotoLibrary>();
        slot->configureFromEnvironment();
    }
    return *slot;
}

void PhotoLibrary::resetShared()
{
    sharedSlot().reset();
}

PhotoLibrary::PhotoLibrary()
{
    // Every library starts with the saved-photos album, so savedPhotosAlbum() finds it unless
    // removeAllAlbums() drops it.
    albums_.push_back(PhotoAlbum::create(kSavedPhotosAlbumName, PhotoAlbumType::SavedPhotos));
}

void PhotoLibrary::configureFromEnvironment()
{
    if (const char* folder = std::getenv(kPhotoFolderVariable); folder && *folder) {
        keepSavedPhotosIn(folder);
    }
    if (const char* access = std::getenv(kPhotoAccessVariable); access && *access) {
        // Matching is case-insensitive ("DENIED" works); an unknown value is ignored.
        if (const auto answer = statusNamed(lowercase(access))) {
            promptAnswer_ = *answer;
        }
    }
}

void PhotoLibrary::enumerateGroupsWithTypes(PhotoAlbumType types, GroupBlock groupBlock, FailureBlock failureBlock)
{
    dispatch::main([weak = weak_from_this(), types, groupBlock = std::move(groupBlock),
                    failureBlock = std::move(failureBlock)] {
        const auto library = weak.lock();
        if (!library) {
            return;
        }
        // Permission is checked when the block runs, not when the walk is asked for, so a status
        // set in between decides the outcome.
        if (!library->resolveAccess()) {
            if (failureBlock) {
                failureBlock(accessDenied());
            }
            return;
        }
        // Iterates over a copy, so a group block that adds or removes albums cannot invalidate the
        // loop.
        const auto albums = library->albums_;
        for (const auto& album : albums) {
            if (includesAlbumType(types, album->type()) && groupBlock) {
                groupBlock(album);
            }
        }
        // The closing nullptr is sent even when no album matched the asked types.
        if (groupBlock) {
            groupBlock(nullptr);
        }
    });
}

void PhotoLibrary::writeImageToSavedPhotosAlbum(std::shared_ptr<const Image> image, const Value& /*metadata*/,
                                                WriteCompletion completion)
{
    dispatch::main([weak = weak_from_this(), image = std::move(image), completion = std::move(completion)] {
        const auto library = weak.lock();
        if (!library) {
            return;
        }
        std::optional<Error> error;
        std::string url;
        const auto album = library->savedPhotosAlbum();
        // Access is resolved before the picture is checked, so writing no picture still prompts
        // and counts as a prompt.
        if (!library->resolveAccess()) {
            error = accessDenied();
        } else if (!image || !album) {
            error = Error(kErrorDomain, kInvalidDataError, "Nothing to write");
        } else {
            // The asset is built from the decoded JPEG bytes at quality 1.0, the same bytes
            // keepFile() stores.
            const Bytes jpeg = image->jpegData(1.0);
            const auto asset = PhotoAsset::withImage(Image::decode(jpeg), "JPG", Clock::now());
            album->addAsset(asset);
            library->keepFile(jpeg);
            url = asset->url();
        }
        // On success the error is empty; on failure the address is empty.
        if (completion) {
            completion(url, error);
        }
    });
}

void PhotoLibrary::addAlbum(std::shared_ptr<PhotoAlbum> album)
{
    if (album) {
        albums_.push_back(std::move(album));
    }
}

std::shared_ptr<PhotoAlbum> PhotoLibrary::savedPhotosAlbum() const
{
    // Only the first SavedPhotos album is ever used.
    const auto found = std::ranges::find_if(
        albums_, [](const auto& album) { return album->type() == PhotoAlbumType::SavedPhotos; });
    return found == albums_.end() ? nullptr : *found;
}

void PhotoLibrary::addSavedPhotosFromFolder(const std::filesystem::path& folder)
{
    const auto album = savedPhotosAlbum();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A missing or unreadable folder, or no saved-photos album, adds nothing.
    if (!album || error) {
        return;
    }
    std::vector<std::pair<Clock::TimePoint, std::filesystem::path>> pictures;
    for (const auto& entry : entries) {
        if (isPictureFile(entry)) {
            pictures.emplace_back(modificationSeconds(entry.path()), entry.path());
        }
    }
    // Pairs sort by date, then by path: two files both dated 100 go in as "a.png" before "b.jpg".
    std::ranges::sort(pictures);
    for (const auto& [date, path] : pictures) {
        album->addAsset(PhotoAsset::withFile(path, date));
    }
}

void PhotoLibrary::keepSavedPhotosIn(const std::filesystem::path& folder)
{
    std::error_code error;
    // The creation error is not acted on; if the folder cannot be made, the listing fails and
    // nothing is added, but the folder is still recorded.
    std::filesystem::create_directories(folder, error);
    addSavedPhotosFromFolder(folder);
    savedPhotosFolder_ = folder;
}

void PhotoLibrary::keepFile(const Bytes& jpeg) const
{
    // Without a folder, written photos live only in memory.
    if (!savedPhotosFolder_) {
        return;
    }
    std::filesystem::path file;
    // Takes the first free number, so gaps are filled: with IMG_1.JPG and IMG_3.JPG present, the
    // new file is IMG_2.JPG.
    for (int number = 1;; ++number) {
        file = *savedPhotosFolder_ / ("IMG_" + std::to_string(number) + ".JPG");
        if (!std::filesystem::exists(file)) {
            break;
        }
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
}

bool PhotoLibrary::resolveAccess()
{
    // Only a NotDetermined status asks and counts an ask; a Denied or Restricted answer then
    // sticks until setAuthorizationStatus() changes it.
    if (status_ == PhotoAuthorizationStatus::NotDetermined) {
        ++promptCount_;
        status_ = promptAnswer_;
    }
    return status_ == PhotoAuthorizationStatus::Authorized;
}

}
