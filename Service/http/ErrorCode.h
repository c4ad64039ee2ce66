#pragma once

// The negative codes a failed reply carries in "message" ({"flag":2,
// "message":code}). The client maps the codes it knows to its own texts.
// The service's own codes are kept in one range so that they never collide
// with the codes of a single module; a module's codes (the prize exchange's
// refusals) are the ones its client expects.

namespace service {

enum class ErrorCode : int {
    MalformedRequest = -1001,
    BadSignature = -1002,
    SessionInvalid = -1003,
    AccountLocked = -1004,
    MissingParameter = -1005,
    UnknownModule = -1006,
    UnknownMethod = -1007,
    BodyTooLarge = -1008,
    InternalError = -1009,
    BadUpload = -1010,
    // A page number beyond the list's pages.
    PageOutOfRange = -1011,
    // No active task, or no such step of it.
    UnknownTask = -1012,
    // The task's sign-in of the day has been taken already.
    AlreadySignedIn = -1013,
    // The step cannot be done now: an earlier step is missing, it is done or
    // under review, or the task has no sign-in open today.
    TaskStepNotOpen = -1014,
    // The body is content-coded (gzip, ...); the service reads bodies as sent.
    UnsupportedEncoding = -1015,
    // The request's headers and body did not all arrive within the deadline.
    RequestTimeout = -1016,
    // "Type" names no order type, no kind of exchange form, or not the kind
    // of the prize the order names.
    UnknownOrderType = -1017,
    // An order's amount is not one the service offers, or its account, phone
    // number, name or address is empty after trimming blanks, too long or
    // holds control characters.
    BadOrderDetails = -1018,
    // A request token the user sent before with other content: the token
    // names one action, so the second content is neither done nor answered
    // with the first one's outcome.
    RequestTokenReused = -1052,
    // No message of the user's list has the id given.
    UnknownMessage = -1031,
    // The user has no shipped prize left to show off.
    NoShowChance = -1032,
    // No show-off post of that id that the user may see or reply to.
    UnknownPost = -1041,
    // No daily activity of that id.
    UnknownActivity = -1042,

    // The pictures a user may store in a day ("pictures_per_user_per_day")
    // are stored already.
    UploadQuotaReached = -1043,
    // The stored pictures fill the storage the operator allows
    // ("picture_storage_bytes").
    PictureStorageFull = -1044,
    // The request bodies in flight take the memory the service allows them
    // (HTTP 503); the client may try again shortly.
    ServiceBusy = -1050,
    // The client's address has created the new accounts it may in the last
    // hour; known devices still log in.
    TooManyNewAccounts = -1051,
    // The client's address (or the user, with a session) has sent the
    // writes of this kind that need no session (offer-wall clicks, tracking
    // hits, push reports) it may in the last minute, or the address's group
    // its share of the second; the write is not recorded.
    TooManyWrites = -1053,
    // The user has written the texts to the community (comments, replies,
    // questions, show-off posts) it may in the last minute; nothing is
    // stored, and the same text may be sent again shortly.
    TooManyComments = -1054,

    // The prize exchange's refusals of an order, in the range the client
    // knows and tells the user about.
    NotEnoughBeans = -20006002,
    OutOfStock = -20006003,
    LimitReached = -20006004,
    PrizeOffSale = -20006005,

    // The profile's refusals of a nickname, in the range the client knows:
    // already taken by another user, set before (a nickname is set once), the
    // avatar not changed yet, and the rules of NicknameRule.
    NicknameSetBefore = -10008001,
    NicknameTaken = -10008002,
    AvatarFirst = -10008003,
    NicknameBadCharacter = -10008004,
    NicknameTooShort = -10008005,
    NicknameDigitsOnly = -10008006,
    NicknameTooLong = -10008007,

    // The community uploads answer with the codes the client names: a text
    // with nothing in it, and a picture too large in bytes or in pixels.
    EmptyContent = -30003003,
    PictureTooLarge = -30003004,
};

}
