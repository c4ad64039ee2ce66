#pragma once

// What the screenshot upload screen tells the screen that opened it: the
// screenshots were accepted for review. Called once, after a successful
// upload; leaving the screen any other way says nothing. The task hall
// adopts it and marks the step as under review.
class UploadImageSuccessDelegate {
public:
    virtual ~UploadImageSuccessDelegate() = default;

    virtual void uploadImageSuccess() = 0;
};
