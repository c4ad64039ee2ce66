#pragma once

#include "Foundation/Value.h"

#include <string>

// One entry of the share-to-earn list, read from an element of
// ActivityUI/GetShareReward's "Shares": its text and lead-in, its first
// picture with its size, its praises, its date, its id, its link and its
// platform tasks. A plain value, built afresh whenever an entry is drawn,
// shared or praised; the list keeps the dictionaries.
//
// Field reads never fail: a missing or mistyped key reads as the empty text
// or 0, and a "PraiseNum" sent as a number shows as its digits.
class SharkContent {
public:
    static SharkContent initWithShareDictionary(const kit::Value& dictionary);
    // "MM月dd日" of a time in seconds since 1970 (a number or a numeric
    // text), in the device's present offset from GMT.
    static std::string getTimeWith(const kit::Value& time);

    const std::string& share_content() const { return content_; }
    const std::string& share_headContent() const { return headContent_; }
    // Empty without a picture.
    const std::string& share_imageUrl() const { return imageUrl_; }
    int share_picH() const { return picH_; }
    int share_picW() const { return picW_; }
    const std::string& share_pariseNum() const { return praiseNum_; }
    const std::string& share_time() const { return time_; }
    int share_isPra() const { return isPra_; }
    const kit::Value& share_ID() const { return id_; }
    const std::string& share_shareUrl() const { return shareUrl_; }
    // "ShareList" as received; a list of the platform tasks' dictionaries.
    const kit::Value& share_list() const { return list_; }

    bool hasPicture() const { return hasPicture_; }
    // The height of the picture drawn `width` points wide: 0 without a
    // picture; the picture's proportions otherwise, and a square when the
    // service gave a width or a height of 0, which no proportion can come
    // from.
    double pictureHeightForWidth(double width) const;
    // The text the Weibo platforms get: the lead-in followed by the text.
    std::string weiboText() const { return headContent_ + content_; }

private:
    std::string content_;
    std::string headContent_;
    std::string imageUrl_;
    int picH_ = 0;
    int picW_ = 0;
    std::string praiseNum_;
    std::string time_;
    int isPra_ = 0;
    kit::Value id_;
    std::string shareUrl_;
    kit::Value list_;
    bool hasPicture_ = false;
};
