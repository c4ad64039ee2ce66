#include "SessionStoreFixture.h"

#include "Application/JSNsstring.h"
#include "Application/MyUserDefault.h"

SessionStoreFixture::SessionStoreFixture()
{
    MyUserDefault::standardUserDefaults().setSid(kSid);
}

std::string SessionStoreFixture::postedBody(const kit::Value& dictionary)
{
    return JSNsstring::initStringByDictionary(dictionary);
}
