#pragma once

#include "Foundation/Value.h"

#include <map>
#include <string>

// What a share carries to a social platform: the common fields every
// platform reads, and, per platform, a dictionary of what that platform gets
// instead (its own text, type, picture, ...), keyed by the platform's code
// (SharePlatform). The sharing client passes the fields on; it does not
// interpret them.
namespace kit {

enum class SharePlatform : int;

struct ShareContent {
    std::string text;
    std::string defaultText;
    // The address of the picture, or a path of the application's package.
    std::string image;
    std::string title;
    std::string url;
    std::string description;
    int mediaType = 0;
    std::map<SharePlatform, Value> platformContents;
};

}
