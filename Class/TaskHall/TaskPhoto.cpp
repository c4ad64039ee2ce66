/*
 * Wraps a screenshot step's fields in a shared TaskPhoto. The strings and values are moved in
 * rather than copied.
 */
#include "TaskHall/TaskPhoto.h"

std::shared_ptr<TaskPhoto> TaskPhoto::initWithMissionDes(std::string missionDes, int appId, std::string commentUrl,
                                                         int gold, kit::Value imageAry, int step, int isAppStorePL,
                                                         int imgs, kit::Value tip)
{
    return std::make_shared<TaskPhoto>(std::move(missionDes), appId, std::move(commentUrl), gold,
                                       std::move(imageAry), step, isAppStorePL, imgs, std::move(tip));
}

TaskPhoto::TaskPhoto(std::string missionDes, int appId, std::string commentUrl, int gold, kit::Value imageAry,
                     int step, int isAppStorePL, int imgs, kit::Value tip)
    : missionDes_(std::move(missionDes))
    , appId_(appId)
    , commentUrl_(std::move(commentUrl))
    , gold_(gold)
    , imageAry_(imageAry.isList() ? std::move(imageAry) : kit::Value::list())
    , step_(step)
    , isPl_(isAppStorePL)
    , imgCount_(imgs)
    , tipString_(std::move(tip))
{
}
