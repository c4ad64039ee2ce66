/*
 * Gives every wire test the same session and small text helpers. The constructor stores kSid as
 * the sid in the shared user defaults before each test body runs. postedBody renders a dictionary
 * as the PARAM string a request posts, and the byte helpers convert between text and kit::Bytes
 * one char per byte.
 */
#include "SessionStoreFixture.h"

#include "Base/JSNsstring.h"
#include "Base/MyUserDefault.h"

SessionStoreFixture::SessionStoreFixture()
{
    MyUserDefault::standardUserDefaults().setSid(kSid);
}

std::string SessionStoreFixture::postedBody(const kit::Value& dictionary)
{
    return JSNsstring::initStringByDictionary(dictionary);
}

std::string SessionStoreFixture::textOf(const kit::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

kit::Bytes SessionStoreFixture::bytesOf(const std::string& text)
{
    return kit::Bytes(text.begin(), text.end());
}

// One image part as question and screenshot uploads write it, with an underscore in the name and
// the dashed closing boundary; the avatar's userfile0 part does not match this helper.
std::string SessionStoreFixture::photoPart(int slot, const std::string& bytes)
{
    return "\n--0xKhTmLbOuNdArY\n"
           "Content-Disposition:form-data;name='userfile_" +
           std::to_string(slot) +
           "';filename='userfile.jpg'\n"
           "Content-Type:image/jpg\n\n" +
           bytes + "\n--0xKhTmLbOuNdArY--\n";
}
