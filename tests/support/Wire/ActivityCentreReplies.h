#pragma once

#include "Foundation/Value.h"

#include <string>
#include <vector>

// Replies of the web service's ActivityUI module for the daily activities,
// as their tests script them: a page of the list (GetActList) and a page of
// an activity's detail with its comments (GetActDetail), built from a few
// named fields. The keys and JSON kinds are the service's: ids and counts
// are numbers, the detail's id "Aid" comes as the service stores it.
//
//   service.reply("ActivityUI", "GetActList",
//                 ActivityCentreReplies::activityList({.maxPage = 2, .activities = ActivityCentreReplies::activities(3)}));
class ActivityCentreReplies {
public:
    struct Activity {
        int id = 1;
        std::string title = "每日签到";
        std::string picture = "http://127.0.0.1/pic/aty1.png";
        int comments = 0;
    };
    struct ListPage {
        int maxPage = 1;
        std::vector<Activity> activities = {};
    };
    // `count` activities with ids from `firstId`, titled "活动 <id>", each
    // with as many comments as its id.
    static std::vector<Activity> activities(int count, int firstId = 1);
    static std::string activityList(const ListPage& page);

    struct Picture {
        std::string url = "http://127.0.0.1/pic/detail.png";
        kit::Value width = kit::Value(600);
        kit::Value height = kit::Value(400);
    };
    struct CommentEntry {
        int id = 1;
        std::string content = "好活动";
        std::string userName = "小明";
        int userId = 1001;
        std::string userPic = "";
        long long time = 0;
        std::vector<Picture> pictures = {};
    };
    struct DetailPage {
        int maxPage = 1;
        kit::Value activityId = kit::Value("12");
        std::string content = "今天的活动：晒出你的金豆。";
        std::vector<Picture> pictures = {};
        std::vector<CommentEntry> comments = {};
    };
    // `count` comments with ids from `firstId`, each saying "评论 <id>".
    static std::vector<CommentEntry> comments(int count, int firstId = 1);
    static std::string activityDetail(const DetailPage& page);
    // The dictionary of one comment as the reply lists it.
    static kit::Value comment(const CommentEntry& entry);
};
