#pragma once

#include "Foundation/Value.h"

#include <string>
#include <vector>

// What an upload of the client carried, read back from the raw body the
// scripted service logged: the parameters of the PARAM part's value, the
// content line under it, and the file parts ("userfile...") with their names
// and bytes, in the order sent. It reads the one layout the client writes;
// a body of another shape gives empty fields rather than a crash, so the
// test's own expectations report the difference.
struct Upload {
    struct File {
        std::string name;
        kit::Bytes bytes;
    };

    kit::Value parameters;
    std::string content;
    std::vector<File> files;

    std::vector<std::string> fileNames() const;
};

Upload readUpload(const std::string& body);
