/*
 * Registers the handlers of all seven modules into one Handlers table, ending with
 * StoredTextLimits after the module handlers.
 */
#include "modules/Modules.h"

#include "modules/ActivityUI.h"
#include "modules/AwardUI.h"
#include "modules/LoginUI.h"
#include "modules/MyCenterUI.h"
#include "modules/OtherUI.h"
#include "modules/QuenmoorUI.h"
#include "modules/StoredTextLimits.h"

namespace service {

void Modules::registerAll(Handlers& handlers)
{
    ActivityUI::registerIn(handlers);
    LoginUI::registerIn(handlers);
    OtherUI::registerIn(handlers);
    QuenmoorUI::registerIn(handlers);

    AwardUI::registerIn(handlers);
    MyCenterUI::registerIn(handlers);

    StoredTextLimits::registerIn(handlers);
}

}
