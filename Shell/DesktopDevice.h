#pragma once

#include <string>
#include <vector>

struct ShellOptions;

// The desktop plays a phone with other applications on it. setUp() makes the
// application object behave so before the launch:
//
//   - what the user installs from the store sheet is kept in the data
//     directory (installed-apps.txt), so it is still installed after a
//     restart; --installed SCHEME and ZOMARVIK_INSTALLED_SCHEMES (schemes
//     separated by commas or blanks) install more for scripted runs;
//   - opening an installed application sends this one to the background,
//     where it stays until the home key brings it back;
//   - the store sheet's catalogue is the web service's /store/lookup, on the
//     host of ZOMARVIK_SERVICE_URL, unless ZOMARVIK_STORE_URL names another;
//   - the photos the application saves to the album (the invitation card)
//     are kept as files in the photo folder that the pickers list
//     (ZOMARVIK_PHOTO_DIR), or without one in the data directory
//     (SavedPhotos/), and are in the album again after a restart;
//   - --offline starts in airplane mode.
//
// Main thread, after the environment (data directory, service) is set.
class DesktopDevice {
public:
    static constexpr const char* kInstalledSchemesVariable = "ZOMARVIK_INSTALLED_SCHEMES";
    static constexpr const char* kInstalledSchemesFileName = "installed-apps.txt";
    static constexpr const char* kStoreLookupPath = "/store/lookup";
    static constexpr const char* kSavedPhotosFolderName = "SavedPhotos";

    static void setUp(const ShellOptions& options);

    // The schemes ZOMARVIK_INSTALLED_SCHEMES lists.
    static std::vector<std::string> schemesInEnvironment();
    // The store lookup address on the host of `serviceURL`; empty when it is
    // not an http or https address.
    static std::string storeLookupAddress(const std::string& serviceURL);
};
