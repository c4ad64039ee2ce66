#pragma once

// What the user is told when the service refuses a text written to the
// community (a question, an activity comment, a show-off post or a reply to
// a post) because the user has written as many texts as it takes in a
// minute. Nothing was stored, so the screen that sent the text keeps it,
// photos and all, and shows nothing as sent; the user sends it again a
// little later. The toast waits for the toast on the screen, if any
// (ToastQueue): told through the toast directly it would be dropped behind
// the "sent" toast of the text before it, and the user would take the
// refused text for sent as well. Main thread only.
class CommentRateNotice {
public:
    // The service's code for the refusal ("message" of its flag-2 reply).
    static constexpr int kTooManyCommentsCode = -1054;
    static constexpr const char* kTooManyText = "发言过于频繁，请稍后再试";
    // The icon of the composer's other refusals by the service.
    static constexpr const char* kIcon = "icon_no.png";

    static void tell();
};
