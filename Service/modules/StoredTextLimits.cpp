/*
 * One table gives the longest stored text for each module, method and request key, and registerIn
 * hands every row to Handlers::limitText. There are three bounds, one each for identifiers, names
 * and tokens. A key used by two methods, such as chanal in Login and setToken, needs one row for
 * each method.
 */
#include "modules/StoredTextLimits.h"

#include <array>
#include <cstddef>

namespace service {

namespace {

// One row of the table: the key of a request to that module and method may carry at most mostBytes
// bytes.
struct StoredText {
    const char* module;
    const char* method;
    const char* key;
    std::size_t mostBytes;
};

// Device identifiers and names are far shorter than this; tokens are the
// client's own few dozen characters.
constexpr std::size_t kIdentifierBytes = 64;
constexpr std::size_t kNameBytes = 32;
constexpr std::size_t kTokenBytes = 128;

// Keys are spelled exactly as the clients send them, and a key matches only in the method named
// beside it.
constexpr std::array kStoredTexts {
    StoredText { "LoginUI", "Login", "idfa", kIdentifierBytes },
    StoredText { "LoginUI", "Login", "vindor", kIdentifierBytes },
    StoredText { "LoginUI", "Login", "ouuid", kIdentifierBytes },
    StoredText { "LoginUI", "Login", "Mac", kIdentifierBytes },
    StoredText { "LoginUI", "Login", "mobel", kNameBytes },
    StoredText { "LoginUI", "Login", "sys_ver", kNameBytes },
    StoredText { "LoginUI", "Login", "Version", kNameBytes },
    StoredText { "LoginUI", "Login", "chanal", kNameBytes },
    StoredText { "LoginUI", "Login", "token", kTokenBytes },
    StoredText { "LoginUI", "setToken", "bPushId", kIdentifierBytes },
    StoredText { "LoginUI", "setToken", "chanal", kNameBytes },
    StoredText { "OtherUI", "BaiduPush", "Act", kIdentifierBytes },
    StoredText { "OtherUI", "BaiduPush", "Operate", kIdentifierBytes },
    StoredText { "MyCenterUI", "SetInviteShare", "Type", kNameBytes },
    StoredText { "QuenmoorUI", "Appdown", "Status", kNameBytes },
    StoredText { "ActivityUI", "JoinScratch", "random", kTokenBytes },
    StoredText { "ActivityUI", "JoinYaoyao", "time", kTokenBytes },
};

}

void StoredTextLimits::registerIn(Handlers& handlers)
{
    // Each row becomes one limit; a request longer than its key's limit is refused before its
    // session is checked.
    for (const auto& text : kStoredTexts)
        handlers.limitText(text.module, text.method, text.key, text.mostBytes);
}

}
