/*
 * Puts the application's shared objects back to their first state, one reset call each, and
 * dismisses the toast.
 */
#include "support/Application/SharedInstances.h"

#include "Device/PhotoLibrary.h"
#include "LB_Utilities/CustomObject.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/StatusBar.h"
#include "Presentation/ToastQueue.h"
#include "PrizeExchange/OrderPayment.h"
#include "Wire/BeanBalance.h"
#include "Wire/SessionRenewal.h"

void SharedInstances::reset()
{
    NetPrompt::resetNetAlertNil();
    LoadingView::resetShared();
    ToastQueue::resetShared();
    StatusBar::sharedView()->dismiss();
    auto& pictures = CustomObject::sharedCustomObject();
    // The picture cache is emptied and its capacity set back to the default, because a test may
    // have changed either; its fetcher is replaced with an empty one.
    pictures.removeAllImages();
    pictures.setCapacityBytes(CustomObject::kDefaultCapacityBytes);
    SDWebCacheCategory::setFetcher({});
    kit::PhotoLibrary::resetShared();
    OrderPayment::resetShared();
    BeanBalance::resetShared();
    SessionRenewal::resetShared();
}
