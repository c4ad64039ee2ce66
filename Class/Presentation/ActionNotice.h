#pragma once

// What the user is told about an action whose outcome the service has not
// confirmed (see ActionRequest, which keeps the action and shows nothing):
// that a reply could not be read and the action may be tried again, and,
// after a login, that the uploads whose answer never came are being checked.
// Both are toasts of the shared status bar. Main thread only.
class ActionNotice {
public:
    static constexpr const char* kResumedText = "发送结果确认中，请勿重复发送";
    static constexpr const char* kUnknownText = "结果未能确认，请再试一次";

    // The toast that tells the user the outcome of their action could not be
    // confirmed and that they may try again.
    static void tellUnknown();
    // Sends every pending upload again (ActionRequest::resumePending) and,
    // when one went, tells the user that its outcome is being checked.
    static void resumePending();
};
