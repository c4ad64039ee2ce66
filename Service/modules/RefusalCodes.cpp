/*
 * Maps each Refusal to the ErrorCode of the same name. Every case returns, so the switch is a pure
 * lookup that changes no state.
 */
#include "modules/RefusalCodes.h"

namespace service {

ErrorCode RefusalCodes::codeOf(Refusal refusal)
{
    // A new Refusal needs its case here; otherwise it is answered with InternalError below.
    switch (refusal) {
    case Refusal::SessionInvalid:
        return ErrorCode::SessionInvalid;
    case Refusal::AccountLocked:
        return ErrorCode::AccountLocked;
    case Refusal::AlreadySignedIn:
        return ErrorCode::AlreadySignedIn;
    case Refusal::TaskStepNotOpen:
        return ErrorCode::TaskStepNotOpen;
    case Refusal::UnknownOrderType:
        return ErrorCode::UnknownOrderType;
    case Refusal::BadOrderDetails:
        return ErrorCode::BadOrderDetails;
    case Refusal::NotEnoughBeans:
        return ErrorCode::NotEnoughBeans;
    case Refusal::OutOfStock:
        return ErrorCode::OutOfStock;
    case Refusal::LimitReached:
        return ErrorCode::LimitReached;
    case Refusal::PrizeOffSale:
        return ErrorCode::PrizeOffSale;
    case Refusal::NicknameSetBefore:
        return ErrorCode::NicknameSetBefore;
    case Refusal::NicknameTaken:
        return ErrorCode::NicknameTaken;
    case Refusal::AvatarFirst:
        return ErrorCode::AvatarFirst;
    case Refusal::NicknameBadCharacter:
        return ErrorCode::NicknameBadCharacter;
    case Refusal::NicknameTooShort:
        return ErrorCode::NicknameTooShort;
    case Refusal::NicknameDigitsOnly:
        return ErrorCode::NicknameDigitsOnly;
    case Refusal::NicknameTooLong:
        return ErrorCode::NicknameTooLong;
    case Refusal::BadUpload:
        return ErrorCode::BadUpload;
    case Refusal::PictureTooLarge:
        return ErrorCode::PictureTooLarge;
    case Refusal::UploadQuotaReached:
        return ErrorCode::UploadQuotaReached;
    case Refusal::PictureStorageFull:
        return ErrorCode::PictureStorageFull;
    case Refusal::UnknownPost:
        return ErrorCode::UnknownPost;
    }
    // Reached only by a value that matches none of the cases, such as an integer cast to Refusal
    // outside its enumerators.
    return ErrorCode::InternalError;
}

}
