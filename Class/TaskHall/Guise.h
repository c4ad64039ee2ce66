#pragma once

#include "Foundation/Value.h"
#include "Graphics/Image.h"

#include <memory>
#include <string>
#include <vector>

// A featured-task card of the task hall: an icon, a title and a second line
// for its row, a longer text for its detail screen, the beans it promises,
// and either the web page its detail button opens and that button's title,
// or no page (the two cards whose button acts locally, chosen by title).
//
// The application defines the six cards itself; which of them the task hall
// shows is decided by the flags of the special-mission reply's "body":
// featuredCardsForFlags() gives a card for each of "Ad", "Dc", "Fl", "Qd",
// "Sd" and "Xt", in this order, whose integer reading is 1 (a number or a
// text of digits alike). A card is immutable once made; it lives as long as
// the list or the detail screen that holds it.
class Guise {
public:
    // The titles of the two cards without a page; their detail button acts by them.
    static constexpr const char* kApprenticeTitle = "经营学徒";
    static constexpr const char* kSignInTitle = "每日签到";
    static constexpr const char* kBeanText = "+3000";

    static std::shared_ptr<Guise> create(std::shared_ptr<const kit::Image> iconImg, std::string titleStr,
                                         std::string subTitleStr, std::string subContentStr,
                                         std::string jindouCountStr, std::string urlStr, std::string btnStr);

    // The cards whose flag in `body` reads 1, in the fixed order; none for a
    // body that is not a dictionary.
    static std::vector<std::shared_ptr<Guise>> featuredCardsForFlags(const kit::Value& body);

    Guise(std::shared_ptr<const kit::Image> iconImg, std::string titleStr, std::string subTitleStr,
          std::string subContentStr, std::string jindouCountStr, std::string urlStr, std::string btnStr);

    const std::shared_ptr<const kit::Image>& guise_iconImg() const { return iconImg_; }
    const std::string& guise_titleStr() const { return titleStr_; }
    const std::string& guise_subTitleStr() const { return subTitleStr_; }
    const std::string& guise_subContentStr() const { return subContentStr_; }
    const std::string& guise_jindouCountStr() const { return jindouCountStr_; }
    const std::string& guise_url() const { return url_; }
    const std::string& guise_buttonStr() const { return buttonStr_; }

private:
    std::shared_ptr<const kit::Image> iconImg_;
    std::string titleStr_;
    std::string subTitleStr_;
    std::string subContentStr_;
    std::string jindouCountStr_;
    std::string url_;
    std::string buttonStr_;
};
