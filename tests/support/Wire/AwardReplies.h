#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

// Replies of the AwardUI module (and the balance of MyCenterUI's
// GetUserInfo) as the prize exchange's tests script them, built from a few
// named fields instead of JSON typed by hand: a prize, a page of prizes, the
// limit check's answer, the prices of a form, an exchange record and a page
// of records. The plain envelopes come from ServiceReplies. Fields left unset
// are not sent at all, so a test can also build the partial dictionaries the
// service sends at times.
//
//   service.reply("AwardUI", "GetAwardList",
//                 AwardReplies::awardPage({.awards = {AwardReplies::prize({.awardId = 3})}, .bean = 800}));
class AwardReplies {
public:
    // One prize dictionary ("Award" of a page, or the body of a prize by
    // id). The name is "奖品<awardId>" and the short description "礼品<awardId>"
    // unless given.
    struct Prize {
        int awardId = 1;
        std::optional<std::string> name = std::nullopt;
        std::optional<std::string> introduce = std::nullopt;
        std::string image = "http://127.0.0.1:1/prize.png";
        int needBean = 100;
        int stock = -1;
        int type = 1;
        std::optional<int> limit = std::nullopt;
        std::optional<int> perman = std::nullopt;
        std::string detail = "奖品详情";
    };

    struct AwardPage {
        std::vector<kit::Value> awards = {};
        int currentPage = 1;
        int maxPage = 1;
        long long bean = 0;
    };

    // One exchange record of "Orders"; keys whose field is unset are not sent.
    struct Record {
        int type = 3;
        int order = 1;
        int status = 0;
        long long time = 0;
        std::string product = "礼品";
        std::optional<std::string> ps = std::nullopt;
        std::optional<std::string> phone = std::nullopt;
        std::optional<std::string> address = std::nullopt;
        std::optional<std::string> card = std::nullopt;
        std::optional<std::string> code = std::nullopt;
        std::optional<std::string> qq = std::nullopt;
        std::optional<std::string> account = std::nullopt;
    };

    struct RecordPage {
        std::vector<kit::Value> orders = {};
        int currentPage = 1;
        int maxPage = 1;
        std::optional<int> maxNumber = std::nullopt;
    };

    static kit::Value prize(const Prize& prize);
    // `count` prizes with the ids first, first + 1, ...
    static std::vector<kit::Value> prizes(int count, int first = 1);
    static std::string awardPage(const AwardPage& page);
    // The body of a prize by id.
    static std::string prizeDetail(const Prize& prize);
    // The limit check's answer: flag 1 and "Info".
    static std::string limit(const std::string& info);
    // A form's prices, flag 1, with the balance "Residue".
    static std::string prices(const std::vector<int>& prices, long long residue);
    static kit::Value record(const Record& record);
    static std::string recordPage(const RecordPage& page);
    // GetUserInfo with the balance "Bean".
    static std::string userInfo(long long bean);
};
