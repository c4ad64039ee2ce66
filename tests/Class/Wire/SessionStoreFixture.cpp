#include "SessionStoreFixture.h"

#include "Application/JSNsstring.h"
#include "Application/MyUserDefault.h"
#include "Foundation/UserDefaults.h"

SessionStoreFixture::SessionStoreFixture()
{
    kit::UserDefaults::resetStandard(temporary / kit::UserDefaults::kFileName);
    MyUserDefault::standardUserDefaults().setSid(kSid);
}

std::string SessionStoreFixture::postedBody(const kit::Value& dictionary)
{
    return JSNsstring::initStringByDictionary(dictionary);
}
