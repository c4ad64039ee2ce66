#include "modules/Modules.h"

#include "modules/ActivityUI.h"
#include "modules/LoginUI.h"
#include "modules/MyCenterUI.h"
#include "modules/OtherUI.h"
#include "modules/QuenmoorUI.h"

namespace service {

void Modules::registerAll(Dispatcher& dispatcher)
{
    LoginUI::registerIn(dispatcher);
    OtherUI::registerIn(dispatcher);
    QuenmoorUI::registerIn(dispatcher);
    MyCenterUI::registerIn(dispatcher);
    ActivityUI::registerIn(dispatcher);
}

}
