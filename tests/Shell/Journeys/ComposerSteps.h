#pragma once

#include <memory>
#include <string>

class CommentViewController;
class WindowRun;

// What a person does in the composer, the one compose screen of questions,
// activity comments and show-off posts: a photo picked from the phone's
// album, a text typed, the send button pressed. The album is the desktop's
// saved-photos folder in the client's data directory, which the program
// reads when it starts; putPhotoInAlbum() fills it before a launch.
class ComposerSteps {
public:
    // Writes a drawn photo (a JPEG, as a phone's camera leaves it) to the
    // saved-photos folder of the client's data directory.
    static void putPhotoInAlbum();

    // The composer presented over the screens, once it shows; nullptr when
    // none came within the wait.
    static std::shared_ptr<CommentViewController> waitForComposer(WindowRun& run);

    // The first photo slot, "从相册选择", the album's first photo; true once
    // the slot shows it and the album has gone.
    [[nodiscard]] static bool attachAlbumPhoto(WindowRun& run, CommentViewController& composer);
    // The text typed into the composer's text view.
    static void write(WindowRun& run, CommentViewController& composer, const std::string& text);
    // The send button; true once the service took it and the composer closed.
    [[nodiscard]] static bool send(WindowRun& run, CommentViewController& composer);
};
