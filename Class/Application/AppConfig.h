#pragma once

#include <string>

// The application's built-in constants that differ between installations,
// read from the environment with compiled defaults:
//
//   ZOMARVIK_SERVICE_URL   the web service's base address, scheme included
//                          (http or https), default http://127.0.0.1:8360/index.php
//   ZOMARVIK_WATCHED_HOST  the host whose reachability decides the session,
//                          default the host of the service address
//
// An empty variable counts as unset. Values are read at each call, so a test
// may change them between requests.
class AppConfig {
public:
    static constexpr const char* kDefaultServiceBaseURL = "http://127.0.0.1:8360/index.php";

    static std::string serviceBaseURL();
    static std::string watchedHost();
};
