/*
 * Builds a task group from one reply dictionary in a fixed order. The fields are read, the sign-in
 * record is written from them, and only then is missionState set, from the caller's index or from
 * "MissionState".
 */
#include "TaskHall/GameGroup.h"

#include "Base/MyUserDefault.h"
#include "TaskHall/ReplyText.h"

std::shared_ptr<GameGroup> GameGroup::initGameAllInfor(const kit::Value& dictionary, bool isOpen, int index)
{
    auto group = std::make_shared<GameGroup>();
    group->isOpen_ = isOpen;
    group->readFields(dictionary);
    group->recordSignInState();
    group->missionState_ = index;
    return group;
}

std::shared_ptr<GameGroup> GameGroup::initGameAllInfor(const kit::Value& dictionary, bool isOpen)
{
    // Both forms write the same sign-in record; they differ only in where missionState comes from.
    return initGameAllInfor(dictionary, isOpen, dictionary["MissionState"].intValue());
}

void GameGroup::appendSteps(const kit::Value& tasks)
{
    if (!tasks.isList())
        return;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Numbers, texts or nulls in the list are dropped, and the remaining steps keep their
        // reply order.
        kit::Value step = tasks[i];
        if (step.isDictionary())
            subCells_.push_back(std::move(step));
    }
}

void GameGroup::readFields(const kit::Value& dictionary)
{
    appId_ = dictionary["AppId"].intValue();
    appName_ = ReplyText::read(dictionary["AppName"]);
    appSize_ = dictionary["AppSize"].intValue();
    appScore_ = dictionary["AppScore"].intValue();
    appIcon_ = ReplyText::read(dictionary["AppIcon"]);
    appInfor_ = ReplyText::read(dictionary["AppInfo"]);
    appUrl_ = ReplyText::read(dictionary["AppUrl"]);
    giftBeanNum_ = dictionary["GiftBeanNum"].intValue();
    getBeanNum_ = dictionary["GetBeanNum"].intValue();
    appIntroduce_ = ReplyText::read(dictionary["Introduce"]);
    adUrl_ = ReplyText::read(dictionary["UrlJump"]);
    udidUrl_ = ReplyText::read(dictionary["UrlVerify"]);
    appdescription_ = ReplyText::read(dictionary["Description"]);
    signIn_ = dictionary["SignIn"].intValue();
    schemes_ = ReplyText::read(dictionary["Schemes"]);
    signInState_ = dictionary["SignInState"].intValue();
}

void GameGroup::recordSignInState() const
{
    // Without a non-empty scheme there is no key to write under, so nothing is stored.
    if (!schemes_ || schemes_->empty())
        return;
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    // A sign-in of 0 or less overrides the reply's signInState: SignIn 0 with SignInState 1 still
    // records -1 and leaves the counted seconds in place.
    if (signIn_ <= 0) {
        settings.setAppSchemesStatus(kNoSignInStatus, *schemes_);
        return;
    }
    settings.setAppSchemesStatus(signInState_, *schemes_);
    if (signInState_ == kSignInDone)
        settings.setAppSchemesTime(*schemes_, kit::Value());
}
