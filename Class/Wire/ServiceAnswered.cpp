/*
 * Posts the notification on the default centre, with no payload.
 */
#include "Wire/ServiceAnswered.h"

#include "Foundation/NotificationCenter.h"

void ServiceAnswered::post()
{
    kit::NotificationCenter::defaultCenter().post(kNotification);
}
