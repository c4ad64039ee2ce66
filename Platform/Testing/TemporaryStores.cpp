#include "Testing/TemporaryStores.h"

#include "Foundation/Keychain.h"
#include "Foundation/UserDefaults.h"
#include "Testing/TemporaryDirectory.h"

namespace kit {

namespace {

// Where the stores point between tests; removed when the program ends.
const TemporaryDirectory& storesBetweenTests()
{
    static const TemporaryDirectory directory{"zomarvik-idle-stores"};
    return directory;
}

void pointStoresAt(const std::filesystem::path& directory)
{
    UserDefaults::resetStandard(directory / UserDefaults::kFileName);
    Keychain::resetShared(directory / Keychain::kFileName);
}

}

TemporaryStores::TemporaryStores(const std::filesystem::path& directory) : directory_(directory)
{
    pointStoresAt(directory_);
}

TemporaryStores::~TemporaryStores()
{
    const auto& idle = storesBetweenTests().path();
    // A store that wrote between two tests must not hand that to the next.
    std::filesystem::remove(idle / UserDefaults::kFileName);
    std::filesystem::remove(idle / Keychain::kFileName);
    pointStoresAt(idle);
}

std::filesystem::path TemporaryStores::settingsFile() const
{
    return directory_ / UserDefaults::kFileName;
}

std::filesystem::path TemporaryStores::keychainFile() const
{
    return directory_ / Keychain::kFileName;
}

}
