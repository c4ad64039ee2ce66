#pragma once

#include <string>
#include <vector>

// A build's version read as a version number: the dot-separated parts
// compared as numbers from the left, so "1.10" is newer than "1.9" and
// "2.0" the same as "2". A part is read as the digits it starts with (none
// read 0), so a suffix such as "3b" compares as 3. Stateless.
class VersionNumber {
public:
    explicit VersionNumber(const std::string& text);

    // Whether `stored` names a build newer than `running`; an empty stored
    // version names none.
    static bool isNewer(const std::string& stored, const std::string& running);

    bool operator<(const VersionNumber& other) const;

private:
    std::vector<long long> parts_;
};
