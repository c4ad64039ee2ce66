/*
 * Reads one entry dictionary into a SharkContent through ServiceReply::text and the value's int
 * reads, and formats its date. Only the first element of "Pic" is read; its width and height feed
 * pictureHeightForWidth.
 */
#include "ActivityCentre/SharkContent.h"

#include "Foundation/Clock.h"
#include "Foundation/DateTime.h"
#include "Wire/ServiceReply.h"

SharkContent SharkContent::initWithShareDictionary(const kit::Value& dictionary)
{
    SharkContent content;
    content.content_ = ServiceReply::text(dictionary["Content"]);
    content.headContent_ = ServiceReply::text(dictionary["Content2"]);
    // Without a dictionary as the first picture, hasPicture_ stays false and the address stays
    // empty.
    const kit::Value picture = dictionary["Pic"][0];
    if (picture.isDictionary()) {
        content.hasPicture_ = true;
        content.imageUrl_ = ServiceReply::text(picture["Url"]);
        content.picH_ = picture["Height"].intValue();
        content.picW_ = picture["Width"].intValue();
    }
    content.praiseNum_ = ServiceReply::text(dictionary["PraiseNum"]);
    content.time_ = getTimeWith(dictionary["Time"]);
    content.isPra_ = dictionary["IsPra"].intValue();
    content.id_ = dictionary["ShareId"];
    content.shareUrl_ = ServiceReply::text(dictionary["Url"]);
    content.list_ = dictionary["ShareList"];
    return content;
}

std::string SharkContent::getTimeWith(const kit::Value& time)
{
    const double shifted =
        time.doubleValue() + static_cast<double>(kit::DateTime::localOffsetSeconds(kit::Clock::now()));
    const std::string day = kit::DateTime::gmtText(shifted);
    // Takes two characters at offset 5 and two at offset 8 of the GMT text as month and day.
    return day.substr(5, 2) + "月" + day.substr(8, 2) + "日";
}

double SharkContent::pictureHeightForWidth(double width) const
{
    if (!hasPicture_)
        return 0;
    if (picW_ <= 0 || picH_ <= 0)
        return width;
    // Drawn 300 wide, a 600-by-400 picture gets 300 * 400 / 600 = 200.
    return width * picH_ / picW_;
}
