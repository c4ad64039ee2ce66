#include "modules/Modules.h"

#include "modules/ActivityUI.h"
#include "modules/AwardUI.h"
#include "modules/LoginUI.h"
#include "modules/MyCenterUI.h"
#include "modules/OtherUI.h"
#include "modules/QuenmoorUI.h"
#include "modules/StoredTextLimits.h"

namespace service {

void Modules::registerAll(Dispatcher& dispatcher)
{
    ActivityUI::registerIn(dispatcher);
    LoginUI::registerIn(dispatcher);
    OtherUI::registerIn(dispatcher);
    QuenmoorUI::registerIn(dispatcher);

    AwardUI::registerIn(dispatcher);
    MyCenterUI::registerIn(dispatcher);

    StoredTextLimits::registerIn(dispatcher);
}

}
