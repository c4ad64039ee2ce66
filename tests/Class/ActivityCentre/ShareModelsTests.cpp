/*
 * Checks the activity centre's share models against JSON that each test builds. SharkContent reads
 * an entry whatever types its fields have. ShareMarks keys and records which task of an entry was
 * shared. ShareSheetBuilder turns an entry into sheet items and per-platform content. ShareList
 * pages entries under tickets, so replies to superseded requests are refused. Each test runs under
 * the fixture's fixed time zone, with stores under a temporary directory.
 */
#include "ActivityCentre/ShareItem.h"
#include "ActivityCentre/ShareList.h"
#include "ActivityCentre/ShareMarks.h"
#include "ActivityCentre/ShareSheetBuilder.h"
#include "ActivityCentre/SharkContent.h"
#include "Foundation/Text.h"
#include "Foundation/UserDefaults.h"
#include "Testing/ScopedTimeZone.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "UI/IndexPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Dereferences the parse result without checking it, so every text passed here must be valid JSON.
kit::Value json(const std::string& text)
{
    return *kit::Value::parseJson(text);
}

// Builds an entry with fixed Content and Content2 whose ShareList is the given task objects, each
// already a JSON text, joined by commas.
kit::Value entryWithTasks(int entryId, const std::vector<std::string>& tasks)
{
    std::string list = "[";
    for (std::size_t index = 0; index < tasks.size(); ++index)
        list += (index ? "," : "") + tasks[index];
    return json(R"({"ShareId":)" + std::to_string(entryId) + R"(,"Content":"正文","Content2":"【导语】","ShareList":)" +
                list + "]}");
}

// The members are initialised in declaration order, so the temporary directory exists before the
// stores are opened on its path.
class ShareModelsTest : public ::testing::Test {
protected:
    kit::ScopedTimeZone timeZone{kit::ScopedTimeZone::kBeijing};
    kit::TemporaryDirectory temporary{"share-models"};
    kit::TemporaryStores stores{temporary.path()};
};

TEST_F(ShareModelsTest, AnEntryReadsItsFieldsWhateverTheirTypes)
{
    const auto entry = SharkContent::initWithShareDictionary(json(
        R"({"ShareId":15,"Content":"正文","Content2":"【导语】","Url":"http://x/s","PraiseNum":12,"IsPra":"1",)"
        R"("Time":1394123400,"Pic":[{"Url":"http://x/p.png","Width":"600","Height":300}],"ShareList":[{"ShareId":3}]})"));
    // The entry deliberately mixes numbers, numeric text and arrays so that every accessor must
    // cope with the type it actually gets.
    EXPECT_EQ(entry.share_content(), "正文");
    EXPECT_EQ(entry.share_headContent(), "【导语】");
    // PraiseNum arrives as the number 12 but is read back as its decimal text.
    EXPECT_EQ(entry.share_pariseNum(), "12") << "a number shows as its digits";
    // IsPra arrives as the text "1" and is read back as the integer 1.
    EXPECT_EQ(entry.share_isPra(), 1);
    // The time is formatted in the fixture's fixed time zone, so the expected month and day do not
    // depend on the machine running the test.
    EXPECT_EQ(entry.share_time(), "03月07日");
    EXPECT_EQ(entry.share_imageUrl(), "http://x/p.png");
    // Width arrives as text and Height as a number; both read as integers from the first picture
    // of Pic.
    EXPECT_EQ(entry.share_picW(), 600);
    EXPECT_EQ(entry.share_picH(), 300);
    // The ID is kept as the value it was given rather than converted, so a numeric ShareId
    // compares equal to a numeric Value.
    EXPECT_EQ(entry.share_ID(), kit::Value(15));
    EXPECT_EQ(entry.share_shareUrl(), "http://x/s");
    EXPECT_EQ(entry.share_list().size(), 1u);
    // The Weibo text is the head content placed before the body content.
    EXPECT_EQ(entry.weiboText(), "【导语】正文");

    // Each field has the wrong type here: a null count, a text where an array of pictures belongs,
    // and an array where a flag belongs. Each then reads as its empty default.
    const auto broken = SharkContent::initWithShareDictionary(json(R"({"PraiseNum":null,"Pic":"none","IsPra":[1]})"));
    EXPECT_EQ(broken.share_pariseNum(), "");
    EXPECT_FALSE(broken.hasPicture());
    EXPECT_EQ(broken.share_isPra(), 0);
    // The timestamp can also be given as decimal text instead of a number.
    EXPECT_EQ(SharkContent::getTimeWith(kit::Value("1420041540")), "12月31日");
}

TEST_F(ShareModelsTest, PictureHeightsKeepProportionsAndNeverDivideByZero)
{
    struct Row {
        const char* pictures;
        double height;
    };
    // The height is scaled to keep the picture's proportions: 580x290 at width 290 gives
    // 290*290/580 = 145, and 290x580 gives 580. A zero or missing dimension falls back to a square
    // of the given width (290). No picture at all, or Pic null, gives 0.
    const std::vector<Row> rows = {
        {R"([{"Url":"u","Width":580,"Height":290}])", 145},
        {R"([{"Url":"u","Width":290,"Height":580}])", 580},
        {R"([{"Url":"u","Width":0,"Height":200}])", 290},
        {R"([{"Url":"u","Width":400,"Height":0}])", 290},
        {R"([{"Url":"u"}])", 290},
        {R"([])", 0},
        {"null", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pictures);
        // Only Pic is set, so each row tests the picture rules alone.
        const auto entry = SharkContent::initWithShareDictionary(json(std::string(R"({"Pic":)") + row.pictures + "}"));
        EXPECT_DOUBLE_EQ(entry.pictureHeightForWidth(290), row.height);
    }
}

TEST_F(ShareModelsTest, MarksOfTwoEntriesNeverShareAKey)
{
    struct Row {
        kit::Value entry;
        int task;
        const char* key;
    };
    // The underscore keeps keys apart that plain concatenation would merge: entry 1 with task 53
    // and entry 15 with task 3 would both read "153". A text ID "15" gives the same key as the
    // number 15.
    const std::vector<Row> rows = {
        {kit::Value(1), 53, "1_53"},
        {kit::Value(15), 3, "15_3"},
        {kit::Value("15"), 3, "15_3"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ShareMarks::markKey(row.entry, row.task), row.key);

    // Marking writes 1 under the key in the standard UserDefaults, as the check three lines
    // further down reads back.
    ShareMarks::mark(ShareMarks::markKey(kit::Value(15), 3));
    EXPECT_TRUE(ShareMarks::isMarked("15_3"));
    EXPECT_FALSE(ShareMarks::isMarked("1_53")) << "entry 1 with task 53 is another platform";
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults().objectForKey("15_3"), kit::Value(1));

    auto& defaults = kit::UserDefaults::standardUserDefaults();
    // Values are written straight into the defaults to show that isMarked compares the stored
    // value's integer value with 1, whatever its type.
    defaults.setObject(kit::Value("1"), "2_1");
    defaults.setObject(kit::Value(2), "2_2");
    EXPECT_TRUE(ShareMarks::isMarked("2_1")) << "a text whose integer value is 1 marks too";
    EXPECT_FALSE(ShareMarks::isMarked("2_2"));
}

TEST_F(ShareModelsTest, TheSheetOffersSixPlatformsAtMostTitledWithBeansOrShared)
{
    // Builds one task's JSON; "Glod" is the field name the readers look for.
    auto makeTask = [](int id, int gold, int shared) {
        return R"({"ShareId":)" + std::to_string(id) + R"(,"Glod":)" + std::to_string(gold) + R"(,"IsShare":)" +
               std::to_string(shared) + "}";
    };
    // Marking task 103 before the sheet is built makes it show the shared title even though its
    // own IsShare is 0.
    ShareMarks::mark("9_103");
    const auto entry = SharkContent::initWithShareDictionary(
        entryWithTasks(9, {makeTask(101, 10, 0), makeTask(102, 8, 1), makeTask(103, 6, 0), makeTask(104, 5, 0),
                           makeTask(105, 4, 0), makeTask(106, 3, 0), makeTask(107, 2, 0)}));
    const auto items = ShareSheetBuilder::items(entry);
    ASSERT_EQ(items.size(), 6u) << "a seventh task has no platform";
    // The title is "+gold" unless the task is shared: task 102 by its IsShare of 1, task 103 by
    // the mark set above.
    const std::vector<std::string> titles = {"+10", "已分享", "已分享", "+5", "+4", "+3"};
    // Platforms and icon names are assigned to tasks in order, so the index of a task decides
    // which platform it gets.
    const std::vector<kit::SharePlatform> platforms = {
        kit::SharePlatform::SinaWeibo, kit::SharePlatform::TencentWeibo,  kit::SharePlatform::QZone,
        kit::SharePlatform::QQ,        kit::SharePlatform::WeChatSession, kit::SharePlatform::WeChatTimeline};
    const std::vector<std::string> icons = {"sina", "tencent", "qzone", "qq", "wechat", "timeLine"};
    for (std::size_t index = 0; index < items.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(items[index].title, titles[index]);
        EXPECT_EQ(items[index].platform, platforms[index]);
        EXPECT_EQ(items[index].iconName, icons[index]);
        EXPECT_EQ(items[index].taskId, 101 + static_cast<int>(index));
        // Each item carries the mark key of its entry and task, ready for marking once the share
        // succeeds.
        EXPECT_EQ(items[index].markKey, "9_" + std::to_string(101 + index));
    }
    // An entry without tasks yields no items, not an empty sheet with placeholder entries.
    EXPECT_TRUE(ShareSheetBuilder::items(SharkContent::initWithShareDictionary(entryWithTasks(9, {}))).empty());
}

TEST_F(ShareModelsTest, SinaTextIsCutToHundredFortyUnitsOnACharacterBoundary)
{
    struct Row {
        const char* what;
        std::string text;
        std::size_t units;
    };
    const std::string ascii139(139, 'a');
    // The limit counts UTF-16 units, and a character is never split. An emoji takes 2 units, so
    // 139+2 = 141 drops it whole and leaves 139. A flag is two regional indicators of 2 units
    // each, so 138+4 = 142 drops it and leaves 138. A CJK character takes 1 unit, so 139+2 = 141
    // keeps one of the two.
    const std::vector<Row> rows = {
        {"140 units whole", std::string(140, 'a'), 140},
        {"141 units cut", std::string(141, 'a'), 140},
        {"CJK counts one unit each", std::string(139, 'a') + "分享", 140},
        {"an emoji across the limit goes whole", ascii139 + "😀b", 139},
        {"a flag across the limit goes whole", std::string(138, 'a') + "🇨🇳", 138},
        {"a short text", "短", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string cut = ShareSheetBuilder::sinaText(row.text);
        EXPECT_EQ(kit::Text::utf16Length(cut), row.units);
        // The cut must be a byte prefix of the input, so nothing is rewritten, only shortened.
        EXPECT_EQ(row.text.compare(0, cut.size(), cut), 0) << "the cut is a beginning of the text";
    }
}

TEST_F(ShareModelsTest, EachPlatformGetsItsOwnContent)
{
    // 150 units is over the Sina limit of 140, so the cut shows on that platform only.
    const std::string longText(150, 'x');
    auto dictionary = json(R"({"ShareId":4,"Url":"http://s/4","Content2":"【导语】","Pic":[{"Url":"/local.png"}]})");
    // Content is set through the Value rather than in the JSON text, so the long string needs no
    // escaping.
    dictionary.set("Content", longText);
    const auto entry = SharkContent::initWithShareDictionary(dictionary);
    const auto content = ShareSheetBuilder::content(entry);
    EXPECT_EQ(content.text, longText);
    EXPECT_EQ(content.title, "zoMarvik");
    EXPECT_EQ(content.url, "http://s/4");
    EXPECT_EQ(content.image, "/local.png");
    const auto& platforms = content.platformContents;
    // Tencent Weibo and WeChat Timeline get the head content followed by the whole body.
    EXPECT_EQ(platforms.at(kit::SharePlatform::TencentWeibo)["content"].stringValue(), "【导语】" + longText)
        << "Tencent Weibo gets the text uncut";
    EXPECT_EQ(kit::Text::utf16Length(platforms.at(kit::SharePlatform::SinaWeibo)["content"].stringValue()), 140u);
    // A picture path without a web address cannot go to Sina, so Sina gets the picture bundled in
    // the package, found by its file-name suffix.
    EXPECT_TRUE(platforms.at(kit::SharePlatform::SinaWeibo)["image"].stringValue().ends_with("shareAA.png"))
        << "a picture not on the web gives Sina the package picture";
    // QQ takes the local picture path as it is.
    EXPECT_EQ(platforms.at(kit::SharePlatform::QQ)["image"].stringValue(), "/local.png");
    EXPECT_EQ(platforms.at(kit::SharePlatform::QZone)["type"], kit::Value(2));
    EXPECT_EQ(platforms.at(kit::SharePlatform::WeChatTimeline)["content"].stringValue(), "【导语】" + longText);

    // A picture that is on the web is handed to Sina unchanged.
    const auto onWeb = SharkContent::initWithShareDictionary(json(R"({"Pic":[{"Url":"http://x/p.png"}]})"));
    EXPECT_EQ(ShareSheetBuilder::sinaImage(onWeb), "http://x/p.png");
}

// Builds a page reply with the given MaxPage and one bare entry per ID.
ActivityUI::SharePage sharePage(int maxPage, const std::vector<int>& ids)
{
    ActivityUI::SharePage reply{.maxPage = maxPage, .shares = {}};
    for (int id : ids)
        reply.shares.push_back(json(R"({"ShareId":)" + std::to_string(id) + "}"));
    return reply;
}

// Lists the ShareId of every row in display order, for comparing whole tables at once.
std::vector<int> shownIds(const ShareList& list)
{
    std::vector<int> ids;
    for (const auto& entry : list.entries())
        ids.push_back(entry["ShareId"].intValue());
    return ids;
}

// Row index in section 0, the only section the share list uses.
kit::IndexPath row(int index)
{
    return kit::IndexPath::indexPathForRowInSection(index, 0);
}

TEST_F(ShareModelsTest, PagesReplaceOrAppendRowsEachEntryOnce)
{
    // Each step reloads, or applies a reply to a new request, to the request
    // taken last, or to the one before a reload; then checks rows and paging.
    enum class Step { Reload, Apply, ApplyAgain, ApplyStale };
    struct Row {
        const char* what;
        Step step;
        int maxPage;
        std::vector<int> ids;
        bool taken;
        bool reloadsTable;
        std::vector<kit::IndexPath> inserted;
        std::vector<int> shown;
        int nextPage;
        bool hasNextPage;
    };
    // Trace: page 1 fills rows 1 and 2 and sets the next page to 2. Page 2 appends rows 2 and 3.
    // The late duplicate of page 2 is refused. An empty reply is taken but moves the page on not
    // at all. Page 3 with IDs 4 and 5 inserts only ID 5 at row 4 and reaches MaxPage 3, so there
    // is no next page.
    const std::vector<Row> rows = {
        {"page 1 of 3", Step::Apply, 3, {1, 2}, true, true, {}, {1, 2}, 2, true},
        {"page 2 adds rows at the end", Step::Apply, 3, {3, 4}, true, false, {row(2), row(3)}, {1, 2, 3, 4}, 3, true},
        {"a late reply to page 2 adds nothing", Step::ApplyAgain, 3, {3, 4}, false, false, {}, {1, 2, 3, 4}, 3, true},
        {"a reply without entries ends its request only", Step::Apply, 3, {}, true, false, {}, {1, 2, 3, 4}, 3, true},
        {"page 3 with an entry shown already adds only the new one", Step::Apply, 3, {4, 5}, true, false, {row(4)},
         {1, 2, 3, 4, 5}, 4, false},
        {"the reload keeps the rows until its page", Step::Reload, 0, {}, false, false, {}, {1, 2, 3, 4, 5}, 1, false},
        {"a page asked for before the reload is stale", Step::ApplyStale, 3, {6}, false, false, {}, {1, 2, 3, 4, 5}, 1,
         false},
        {"page 1 again replaces them all", Step::Apply, 1, {9}, true, true, {}, {9}, 2, false},
    };
    ShareList list;
    std::optional<ShareList::Ticket> lastTaken;
    std::optional<ShareList::Ticket> beforeReload;
    for (const Row& step : rows) {
        SCOPED_TRACE(step.what);
        if (step.step == Step::Reload) {
            // A ticket is taken just before the restart so that a later step can apply it as a
            // reply to a request made before the reload.
            beforeReload = list.requestPage();
            list.restart();
        } else {
            // ApplyAgain reuses the ticket of the last accepted reply; ApplyStale uses the
            // pre-reload ticket. Both must be refused.
            const auto ticket = step.step == Step::ApplyAgain   ? *lastTaken
                                : step.step == Step::ApplyStale ? *beforeReload
                                                                : list.requestPage();
            const auto changes = list.applyPage(ticket, sharePage(step.maxPage, step.ids));
            // A refused reply returns no changes at all, so the table is neither reloaded nor
            // given insertions.
            ASSERT_EQ(changes.has_value(), step.taken);
            if (changes) {
                lastTaken = ticket;
                EXPECT_EQ(changes->reloadsTable, step.reloadsTable);
                EXPECT_EQ(changes->insertions, step.inserted);
                // Applying a reply ends the request it answers.
                EXPECT_FALSE(list.isRequesting());
            }
        }
        EXPECT_EQ(shownIds(list), step.shown);
        EXPECT_EQ(list.page(), step.nextPage);
        EXPECT_EQ(list.hasNextPage(), step.hasNextPage);
    }
}

TEST_F(ShareModelsTest, APraiseChangesItsEntry)
{
    ShareList list;
    // One page of entries 9 and 10, accepted, gives rows 0 and 1.
    ASSERT_TRUE(list.applyPage(list.requestPage(), sharePage(1, {9, 10})));
    // The count is stored as text, matching the type a page reply gives PraiseNum.
    list.setPraiseCount(1, 8);
    // Praise is marked by entry ID, not by row. ID 10 is row 1, so row 0 stays without an IsPra
    // field.
    list.markPraised(kit::Value(10));
    EXPECT_EQ(list.entryAtRow(1)["PraiseNum"], kit::Value("8"));
    EXPECT_EQ(list.entryAtRow(1)["IsPra"], kit::Value("1"));
    EXPECT_TRUE(list.entryAtRow(0)["IsPra"].isNothing());
    EXPECT_FALSE(list.hasRow(2));
}

TEST_F(ShareModelsTest, ATaskReadsItsFields)
{
    // Gold arrives as a number and reads as text; IsShare and ShareId arrive as text and read as
    // integers.
    const auto task = ShareItem::initWithShareItem(json(R"({"Glod":12,"IsShare":"1","ShareId":"7"})"));
    EXPECT_EQ(task.shareItem_gold(), "12");
    EXPECT_EQ(task.shareItem_isShared(), 1);
    EXPECT_EQ(task.shareItem_itemId(), 7);
}

}
