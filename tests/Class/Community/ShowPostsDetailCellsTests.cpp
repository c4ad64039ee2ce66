/*
 * Checks the post detail's two table cells. It covers where the post cell puts its text, photos
 * and bottom line, how it sizes a photo, how both cells pick the name, age and avatar they show,
 * and one render drawn with the real font and read back by pixel. The fixture gives
 * SDWebCacheCategory a fetcher that answers every address with the same red picture and counts
 * reads per address. That lets a test tell a fetched avatar from a stored one and prove when
 * nothing was fetched. Helpers build a post body under the service's field names and a Comment
 * whose fields are set by argument position.
 */
#include "Base/MyUserDefault.h"
#include "Community/Comment.h"
#include "Community/ShowPostsDetail.h"
#include "Community/ShowPostsDetailCell.h"
#include "Community/ShowPostsDetailCommentCell.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Red is the only picture the fetcher returns, and blue is only ever stored in the user settings,
// so one pixel of a shown avatar tells which source it came from.
const kit::Color kRed = kit::Color::rgb(220, 40, 40);
const kit::Color kBlue = kit::Color::rgb(40, 80, 220);

kit::Bytes pngOf(kit::Size size, kit::Color color)
{
    return kit::Image::withColor(color)->scaledTo(size)->pngData();
}

// Width and height are taken as Values so rows can pass numbers, numeric strings, null or
// non-numeric text.
kit::Value picture(kit::Value width, kit::Value height)
{
    kit::Value entry = kit::Value::dictionary();
    entry.set("Url", "http://pics/photo.png");
    entry.set("Width", std::move(width));
    entry.set("Height", std::move(height));
    return entry;
}

// Each picture is 300 by 200, narrower than the 306-point text, so it is shown at its own size.
// The content holds a backslash followed by an n, not a line break; the post cell turns it into a
// real break.
std::shared_ptr<ShowPostsDetail> detailWith(int pictures, const std::string& name = "小明")
{
    kit::Value shines = kit::Value::dictionary();
    shines.set("Content", "耳机收到了\\n音质很好，包装也很精致");
    shines.set("UserNickName", name);
    shines.set("UserId", "31");
    // Three hours before the clock, so the post cell's age label reads in hours.
    shines.set("Time", static_cast<long long>(kit::Clock::now()) - 3 * 3600);
    shines.set("Status", 3);
    kit::Value list = kit::Value::list();
    for (int index = 0; index < pictures; ++index)
        list.append(picture(300, 200));
    shines.set("Pic", list);
    kit::Value body = kit::Value::dictionary();
    body.set("Shines", shines);
    return ShowPostsDetail::initWithShines(body);
}

// The fifth argument, user id 44, is what the reply cell shows when the name is empty. The time is
// the clock's now, so the age label reads as just now.
Comment reply(const std::string& content, kit::Value userName, kit::Value userLogo)
{
    return Comment(kit::Value(1), kit::Value(content), kit::Value(), std::move(userName), kit::Value(44),
                   std::move(userLogo), kit::Value(static_cast<long long>(kit::Clock::now())));
}

// The detail's cells; every address answers a red picture, reads counted.
class ShowPostsDetailCellsTest : public ScreenTest {
protected:
    // Fixed metrics by default; the render fixture below passes Pango to lay text out with the
    // real font.
    explicit ShowPostsDetailCellsTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : ScreenTest(Profile::iPhone5, metrics)
    {
        SDWebCacheCategory::setFetcher([this](const std::string& url) -> std::optional<kit::Bytes> {
            ++reads[url];
            return pngOf({60, 40}, kRed);
        });
    }
    // The fetcher's lambda captures this fixture, so it is taken off SDWebCacheCategory before the
    // fixture is destroyed.
    ~ShowPostsDetailCellsTest() override { SDWebCacheCategory::setFetcher({}); }

    // Runs queued work, then moves the clock one second so delayed picture loads finish before the
    // checks read views or counts.
    void settle()
    {
        env.runUntilIdle();
        env.fastForwardBy(1);
    }

    // Reads per address; tests compare exact counts to show that a stored picture or the default
    // head caused no fetch.
    std::map<std::string, int> reads;
};

// A photo wider than the 306-point text is scaled to 306 in proportion: 612 by 816 becomes 306 by
// 408, also when both come as strings. A height that is zero, missing or not a number gives a
// square at the shown width: 300 by 0 gives 300 by 300, and 900 by null gives 306 by 306. A width
// that is zero, negative, missing or not a number gives a 306 square whatever the height.
TEST_F(ShowPostsDetailCellsTest, APhotoIsShownAtItsWidthOrTheTextsWidthInItsProportion)
{
    struct Row {
        kit::Value width;
        kit::Value height;
        kit::Size shown;
    };
    const std::vector<Row> rows = {
        {300, 200, {300, 200}},   {612, 816, {306, 408}},       {"612", "816", {306, 408}},
        {306, 100, {306, 100}},   {0, 200, {306, 306}},         {300, 0, {300, 300}},
        {-5, 200, {306, 306}},    {kit::Value(), 200, {306, 306}}, {"宽", "高", {306, 306}},
        {900, kit::Value(), {306, 306}},
    };
    for (const Row& row : rows) {
        // Labels a failure with the row's two values.
        SCOPED_TRACE(row.width.description() + " × " + row.height.description());
        EXPECT_EQ(ShowPostsDetailCell::shownPictureSize(picture(row.width, row.height)), row.shown);
    }
}

// One cell shows each count in turn, so a smaller count after a larger one proves the extra photo
// views are hidden again. Photos start 10 points under the text, and each takes 209: 200 high plus
// a 9-point gap.
TEST_F(ShowPostsDetailCellsTest, ThePostsPhotosStandUnderItsTextAndTheLineOnePointAboveTheRowsEnd)
{
    const auto cell = ShowPostsDetailCell::create();
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCellSelectionStyle::None);
    for (const int count : {3, 2, 0, 1, 4}) {
        SCOPED_TRACE(count);
        const auto detail = detailWith(count);
        cell->showShowPostsDetail(*detail);
        const kit::Rect text = cell->detailLab()->frame();
        EXPECT_EQ(text.origin, (kit::Point{7, 54}));
        EXPECT_EQ(text.width(), 306);
        // The post's backslash-n is shown as a line break, and one more break ends the text.
        EXPECT_EQ(cell->detailLab()->text(), "耳机收到了\n音质很好，包装也很精致\n");
        double top = text.maxY() + 10;
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(cell->detailImg(index)->isHidden(), index >= count) << "photo " << index;
            if (index >= count)
                continue;
            EXPECT_EQ(cell->detailImg(index)->frame(), (kit::Rect{7, top, 300, 200}));
            top += 209;
        }
        // Only three photo views exist, so four pictures count as three. For two photos counted is
        // 418: the line's top is the text's bottom plus 427, and the row is 64 plus the text's
        // height plus 418. That puts the line one point above the row's end.
        const double counted = std::min(count, 3) * 209.0;
        EXPECT_DOUBLE_EQ(cell->lineView()->frame().minY(), text.maxY() + 9 + counted);
        EXPECT_DOUBLE_EQ(ShowPostsDetailCell::rowHeight(*detail), 64 + text.height() + counted)
            << "the row counts the photos it shows";
        EXPECT_DOUBLE_EQ(cell->lineView()->frame().minY(), ShowPostsDetailCell::rowHeight(*detail) - 1);
    }
}

// An empty nickname falls back to the user id. A post without an avatar address shows the default
// head and causes no read at all.
TEST_F(ShowPostsDetailCellsTest, ThePostsNameAgeAndAvatar)
{
    const auto cell = ShowPostsDetailCell::create();
    cell->showShowPostsDetail(*detailWith(0, ""));
    EXPECT_EQ(cell->userNameLab()->text(), "31");
    EXPECT_EQ(cell->userNameLab()->frame().origin, (kit::Point{51, 14}));
    EXPECT_EQ(cell->timeLab()->text(), "3小时前");
    EXPECT_DOUBLE_EQ(cell->timeLab()->frame().minY(), cell->userNameLab()->frame().maxY() + 3);
    EXPECT_EQ(cell->userLogoImg()->image(), kit::Image::named("touxiang2", 2));
    settle();
    EXPECT_TRUE(reads.empty());
}

// Short, 300-character and empty texts all start at the same point with the same width, so only
// the text's height moves the line. The line lies 9 under the text and 2 above the row's end.
TEST_F(ShowPostsDetailCellsTest, AReplysTextStandsBesideTheAvatarColumnAndTheLineTwoPointsAboveTheRowsEnd)
{
    const auto cell = ShowPostsDetailCommentCell::create();
    EXPECT_EQ(cell->backgroundColor(), ShowPostsDetailCommentCell::kBackgroundColor);
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCellSelectionStyle::None);
    for (const std::string& text : {std::string("恭喜"), std::string(300, 'x'), std::string()}) {
        const Comment comment = reply(text, kit::Value(""), kit::Value("http://pics/a.png"));
        cell->showComment(comment);
        const kit::Rect shown = cell->connentLab()->frame();
        EXPECT_EQ(shown.origin, (kit::Point{52, 53}));
        EXPECT_EQ(shown.width(), 261);
        EXPECT_DOUBLE_EQ(cell->lineView()->frame().minY(), shown.maxY() + 9);
        EXPECT_DOUBLE_EQ(cell->lineView()->frame().minY(), ShowPostsDetailCommentCell::rowHeight(comment) - 2);
    }
    EXPECT_EQ(cell->userNameLab()->text(), "44") << "a numeric user id in place of an empty name";
    // The reply cell's name sits two points lower than the post cell's, and its age label sits 6
    // under the name rather than 3.
    EXPECT_EQ(cell->userNameLab()->frame().origin, (kit::Point{51, 16}));
    EXPECT_EQ(cell->timeLab()->text(), "刚刚");
    EXPECT_DOUBLE_EQ(cell->timeLab()->frame().minY(), cell->userNameLab()->frame().maxY() + 6);
}

// One row per avatar source, in the order the cell tries them. The reply's own address wins even
// over a stored picture. With an empty own address, the picture chosen on the profile shows
// without a read. Without either, the stored address is fetched. With nothing at all, the default
// head shows.
TEST_F(ShowPostsDetailCellsTest, AReplyWithoutAnAvatarShowsTheSignedInUsers)
{
    struct Row {
        const char* what;
        kit::Value ownAvatar;
        std::optional<kit::Color> chosenPicture;
        std::string storedAddress;
        std::optional<kit::Color> shown;
    };
    const std::vector<Row> rows = {
        {"its own", kit::Value("http://pics/own.png"), kBlue, "http://pics/me.png", kRed},
        {"the picture chosen on the profile", kit::Value(""), kBlue, "http://pics/me.png", kBlue},
        {"the stored address", kit::Value(), std::nullopt, "http://pics/me.png", kRed},
        {"the default head", kit::Value(), std::nullopt, "", std::nullopt},
    };
    const auto cell = ShowPostsDetailCommentCell::create();
    window->addSubview(cell);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& settings = MyUserDefault::standardUserDefaults();
        // A null Value clears any picture stored by the row before.
        settings.setUserPic(row.chosenPicture ? kit::Value(pngOf({20, 20}, *row.chosenPicture)) : kit::Value());
        settings.setUserIconUrlStr(kit::Value(row.storedAddress));
        // Counts start over per row, so the read check covers only this reply.
        reads.clear();

        cell->showComment(reply("好", kit::Value("阿花"), row.ownAvatar));
        settle();

        const auto shown = cell->userLogoImg()->image();
        ASSERT_NE(shown, nullptr);
        // The centre pixel is compared because the shown picture has been scaled from what was
        // fetched or stored.
        if (row.shown)
            EXPECT_EQ(shown->pixelAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2), *row.shown);
        else
            EXPECT_EQ(shown, kit::Image::named("touxiang2", 2));
        // Exactly one read when the red fetched picture shows; none when it came from the settings
        // or is the default head.
        EXPECT_EQ(reads.size(), row.shown == kRed ? 1u : 0u);
    }
}

// A cell shown with one photo after three must hide the two views the first post used.
TEST_F(ShowPostsDetailCellsTest, AReusedPostCellShowsOnlyTheNewPostsPhotos)
{
    const auto cell = ShowPostsDetailCell::create();
    cell->showShowPostsDetail(*detailWith(3));
    settle();
    cell->showShowPostsDetail(*detailWith(1));
    settle();
    EXPECT_FALSE(cell->detailImg(0)->isHidden());
    EXPECT_TRUE(cell->detailImg(1)->isHidden());
    EXPECT_TRUE(cell->detailImg(2)->isHidden());
}

// The post and its replies drawn with the real font, for a person to look at.
class ShowPostsDetailCellsRenderTest : public ShowPostsDetailCellsTest {
protected:
    ShowPostsDetailCellsRenderTest() : ShowPostsDetailCellsTest(kit::UITestEnvironment::Metrics::Pango) {}
};

// The post's row starts at y 64, and each reply's row is stacked under the one before at its own
// rowHeight. The window is then rendered to a PNG and sampled.
TEST_F(ShowPostsDetailCellsRenderTest, ARenderedDetailShowsThePostAndItsReplies)
{
    const auto detail = detailWith(1);
    auto post = ShowPostsDetailCell::create();
    post->showShowPostsDetail(*detail);
    post->setFrame({0, 64, 320, ShowPostsDetailCell::rowHeight(*detail)});
    window->addSubview(post);
    double top = post->frame().maxY();
    // Keeps the reply cells so their frames can be read after the loop.
    std::vector<std::shared_ptr<ShowPostsDetailCommentCell>> replies;
    for (const Comment& comment : {reply("恭喜恭喜，看起来真不错！", kit::Value("阿花"), kit::Value("http://pics/h.png")),
                                   reply("羡慕\\n我也想要一个", kit::Value(""), kit::Value())}) {
        auto cell = ShowPostsDetailCommentCell::create();
        cell->showComment(comment);
        cell->setFrame({0, top, 320, ShowPostsDetailCommentCell::rowHeight(comment)});
        window->addSubview(cell);
        replies.push_back(cell);
        top += cell->frame().height();
    }
    settle();

    ASSERT_TRUE(renderToPNG(temporary / "show-posts-detail.png"));
    const auto picture = kit::Image::fromFile(temporary / "show-posts-detail.png");
    ASSERT_NE(picture, nullptr);
    // The PNG holds two pixels per point, so point coordinates are doubled. The post's subview
    // frames are in its own coordinates, so they are shifted by the post's 64-point top.
    const auto at = [&](double x, double y) { return picture->pixelAt(int(x * 2), int(y * 2)); };
    const kit::Rect photo = post->detailImg(0)->frame();
    EXPECT_EQ(at(photo.midX(), 64 + photo.midY()), kRed);
    // The sample lies a quarter point under the line's top so it lands inside the thin line.
    EXPECT_EQ(at(300, 64 + post->lineView()->frame().minY() + 0.25), ShowPostsDetailCell::kLineColor);
    // Four points into the first reply's row, above its content, where only the background shows.
    EXPECT_EQ(at(300, replies[0]->frame().minY() + 4), ShowPostsDetailCommentCell::kBackgroundColor);
    EXPECT_TRUE(labelShowing("恭喜恭喜，看起来真不错！\n")) << "the display form ends each line with a break";
}

}
