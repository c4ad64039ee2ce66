#pragma once

#include "Device/PhotoAlbum.h"
#include "Foundation/Error.h"
#include "Foundation/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The device's photo library (the platform's assets library): albums of
// pictures, among them the saved-photos album where screenshots and saved
// pictures go, behind the user's permission.
//
// Permission: authorizationStatus() starts NotDetermined. The first walk or
// write asks the user; the answer (promptAnswer(), Authorized unless
// scripted) becomes the status. While the status is Denied or Restricted
// every walk and write fails with kAccessDeniedError of kErrorDomain.
//
// Walking the albums is asynchronous, as on the platform: the blocks run on
// a later turn of the main queue, the group block once per album of the
// asked types in the library's order and then once with nullptr, or the
// failure block alone. Writing a picture adds a JPEG photo to the saved-photos
// album, dated now, and answers on the main queue with the new asset's
// address; writing no picture asks for permission like any write and then
// fails with kInvalidDataError, adding nothing.
//
// One library serves the application, shared(). On the desktop its
// saved-photos album holds the PNG and JPEG files of the folder
// ZOMARVIK_PHOTO_DIR (if set), oldest file first by modification time, read
// when the library is first used, and the photos written are kept in that
// same folder (see keepSavedPhotosIn()), so the pickers find them; ZOMARVIK_PHOTO_ACCESS=denied or restricted
// plays a user who refuses when asked. Tests build the library they need with
// resetShared() and the scripting calls below.
//
// keepSavedPhotosIn() gives the saved-photos album a folder: every photo
// written from then on is also stored there as a JPEG file, and the pictures
// already there join the album, so saved photos outlive the run. The
// desktop keeps them in the data directory; without a folder nothing is
// written to disk.
//
// A library replaced by resetShared() answers nothing that was still queued.
//
// Main thread only.
namespace kit {

enum class PhotoAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
public:
    using GroupBlock = std::function<void(const std::shared_ptr<PhotoAlbum>& album)>;
    using FailureBlock = std::function<void(const Error& error)>;
    using WriteCompletion = std::function<void(const std::string& assetURL, const std::optional<Error>& error)>;

    static constexpr const char* kErrorDomain = "kit.PhotoLibrary";
    static constexpr int kAccessDeniedError = -3311;
    static constexpr int kInvalidDataError = -3304;
    static constexpr const char* kSavedPhotosAlbumName = "Camera Roll";
    static constexpr const char* kPhotoFolderVariable = "ZOMARVIK_PHOTO_DIR";
    static constexpr const char* kPhotoAccessVariable = "ZOMARVIK_PHOTO_ACCESS";

    static PhotoLibrary& shared();
    // Drops the shared library; the next shared() makes a new one as at
    // start-up: a saved-photos album (empty unless the settings above fill
    // it), permission NotDetermined, the prompt answering Authorized unless
    // the settings say otherwise.
    static void resetShared();

    static PhotoAuthorizationStatus authorizationStatus() { return shared().status_; }

    void enumerateGroupsWithTypes(PhotoAlbumType types, GroupBlock groupBlock, FailureBlock failureBlock);
    void writeImageToSavedPhotosAlbum(std::shared_ptr<const Image> image, const Value& metadata,
                                      WriteCompletion completion);

    // --- Scripting ----------------------------------------------------------
    void setAuthorizationStatus(PhotoAuthorizationStatus status) { status_ = status; }
    PhotoAuthorizationStatus promptAnswer() const { return promptAnswer_; }
    void setPromptAnswer(PhotoAuthorizationStatus answer) { promptAnswer_ = answer; }
    // How many times the user was asked.
    int promptCount() const { return promptCount_; }

    const std::vector<std::shared_ptr<PhotoAlbum>>& albums() const { return albums_; }
    void addAlbum(std::shared_ptr<PhotoAlbum> album);
    void removeAllAlbums() { albums_.clear(); }
    // The first album of type SavedPhotos, or nullptr.
    std::shared_ptr<PhotoAlbum> savedPhotosAlbum() const;
    // Adds the PNG and JPEG files of `folder` to the saved-photos album,
    // oldest first; files that are neither are left out.
    void addSavedPhotosFromFolder(const std::filesystem::path& folder);
    // See above; the folder is made when missing.
    void keepSavedPhotosIn(const std::filesystem::path& folder);
    const std::optional<std::filesystem::path>& savedPhotosFolder() const { return savedPhotosFolder_; }

    PhotoLibrary();

private:
    // Settles a NotDetermined status by asking; true when access is allowed.
    bool resolveAccess();
    void configureFromEnvironment();
    // Stores the JPEG bytes of a written photo in the folder, under a name
    // no earlier photo has.
    void keepFile(const Bytes& jpeg) const;

    PhotoAuthorizationStatus status_ = PhotoAuthorizationStatus::NotDetermined;
    PhotoAuthorizationStatus promptAnswer_ = PhotoAuthorizationStatus::Authorized;
    int promptCount_ = 0;
    std::vector<std::shared_ptr<PhotoAlbum>> albums_;
    std::optional<std::filesystem::path> savedPhotosFolder_;
};

}
