#pragma once

// Why a rule of the service, or the store under it, turned an action down:
// the session is gone, the task step is not open, the beans do not reach, the
// nickname breaks a rule, the picture does not decode or a cap of the
// pictures is reached. The rules and the store know nothing of replies; the
// modules answer each refusal with the code their client knows (see
// RefusalCodes).

namespace service {

enum class Refusal {
    // The session is unknown or expired, or the user's account has been
    // locked since the login.
    SessionInvalid,
    AccountLocked,

    // The task's sign-in of the day has been taken already; a step that
    // cannot be done now.
    AlreadySignedIn,
    TaskStepNotOpen,

    // An order of an unknown type, or with details the service does not
    // take; an order the user's beans, the prize's stock or its limit do not
    // allow; a prize no longer offered.
    UnknownOrderType,
    BadOrderDetails,
    NotEnoughBeans,
    OutOfStock,
    LimitReached,
    PrizeOffSale,

    // A nickname set before, taken by another user, asked before the avatar
    // changed, or against NicknameRule.
    NicknameSetBefore,
    NicknameTaken,
    AvatarFirst,
    NicknameBadCharacter,
    NicknameTooShort,
    NicknameDigitsOnly,
    NicknameTooLong,

    // A picture that does not decode or is not what the upload takes; one
    // too large in bytes or in pixels; a user's pictures of the day, or the
    // storage the operator allows, used up.
    BadUpload,
    PictureTooLarge,
    UploadQuotaReached,
    PictureStorageFull,

    // No post of that id that the user may see or reply to.
    UnknownPost,
};

}
