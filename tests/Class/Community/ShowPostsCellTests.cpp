/*
 * Tests for ShowPostsCell, which lays out one post: avatar, name and age at the top, up to two
 * lines of text, up to three pictures, the reply count with a reward or review label at the right,
 * and a thin line that ends the row. The fixture puts cells on the iPhone5 profile and replaces
 * the picture fetcher, so every address answers a red PNG and each read is counted. Most tests
 * reuse one cell for several posts, so they also check that showCellContent undoes what the
 * previous post set. The render test draws with real font metrics and samples the PNG it writes.
 */
#include "Community/ShowPostsCell.h"

#include "Community/UserShowPosts.h"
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

const kit::Color kRed = kit::Color::rgb(220, 40, 40);
const kit::Color kBlue = kit::Color::rgb(40, 80, 220);

// A solid-colour image scaled to size and encoded as PNG bytes; the fetcher serves it at 140 by
// 100.
kit::Bytes pngOf(kit::Size size, kit::Color color)
{
    return kit::Image::withColor(color)->scaledTo(size)->pngData();
}

// A picture entry with an address and a 300 by 200 size; the cell still draws each picture at 70
// by 70.
kit::Value pictureAt(const std::string& url)
{
    kit::Value picture = kit::Value::dictionary();
    picture.set("Url", url);
    picture.set("Width", 300);
    picture.set("Height", 200);
    return picture;
}

// The defaults give an approved post worth 20 gold, with no pictures and no avatar. Tests override
// fields with designated initializers, which must follow this declaration order.
struct Post {
    std::string content = "收到的蓝牙耳机，音质很好";
    int pictures = 0;
    int status = UserShowPosts::kApproved;
    int golds = 20;
    std::string name = "小明";
    std::string logo{};
};

std::shared_ptr<UserShowPosts> makePost(const Post& post)
{
    kit::Value dictionary = kit::Value::dictionary();
    dictionary.set("Content", post.content);
    dictionary.set("UserNickName", post.name);
    dictionary.set("UserId", 31);
    dictionary.set("UserPic", post.logo);
    // ReplyNum 4 is the text the reply count shows, and UserId 31 is what the name label falls
    // back to.
    dictionary.set("ReplyNum", 4);
    dictionary.set("Status", post.status);
    dictionary.set("Gold", post.golds);
    // Set 2 * 3600 before the clock's now, so every post has a time in the past.
    dictionary.set("Time", static_cast<long long>(kit::Clock::now()) - 2 * 3600);
    kit::Value pictures = kit::Value::list();
    for (int index = 0; index < post.pictures; ++index)
        pictures.append(pictureAt("http://pics/" + std::to_string(index) + ".png"));
    dictionary.set("Pic", pictures);
    return UserShowPosts::initWithUserShowPosts(dictionary);
}

// Post cells on the default phone; every address answers a red picture and
// the reads are counted.
class ShowPostsCellTest : public ScreenTest {
protected:
    explicit ShowPostsCellTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : ScreenTest(Profile::iPhone5, metrics)
    {
        // Replaces the shared fetcher of the cache category. The lambda captures this, so the
        // destructor must reset it to an empty function before the fixture goes away.
        SDWebCacheCategory::setFetcher([this](const std::string& url) -> std::optional<kit::Bytes> {
            ++reads[url];
            return pngOf({140, 100}, kRed);
        });
    }
    ~ShowPostsCellTest() override { SDWebCacheCategory::setFetcher({}); }

    std::map<std::string, int> reads;
};

TEST_F(ShowPostsCellTest, TheRewardOrTheReviewStateStandsAtTheRightUnderTheReplyCount)
{
    struct Row {
        const char* what;
        int status;
        const char* reward;
        kit::Color color;
        double size;
        bool repliesShown;
    };
    // The rows run in order on one cell. The unknown state 7 comes after the not-approved row and
    // is expected to keep its text, colour and size.
    const std::vector<Row> rows = {
        {"approved", UserShowPosts::kApproved, "+20", ShowPostsCell::kRewardColor, 16, true},
        {"under review", UserShowPosts::kUnderReview, "审核中", ShowPostsCell::kReviewColor, 11, false},
        {"not approved", UserShowPosts::kNotApproved, "未通过", ShowPostsCell::kReviewColor, 11, false},
        {"unknown state keeps the last text", 7, "未通过", ShowPostsCell::kReviewColor, 11, false},
    };
    const auto cell = ShowPostsCell::create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cell->showCellContent(*makePost({.status = row.status}));
        const auto& reward = cell->jindouNumLab();
        EXPECT_EQ(reward->text(), row.reward);
        EXPECT_EQ(reward->textColor(), row.color);
        EXPECT_EQ(reward->font(), kit::Font::boldSystemFont(row.size));
        // The reward's right edge sits 7 points inside the 320-point width, and its top meets the
        // bottom of the reply count.
        EXPECT_DOUBLE_EQ(reward->frame().maxX(), 320 - 7);
        EXPECT_DOUBLE_EQ(reward->frame().minY(), cell->commentNumLab()->frame().maxY());
        // The reply count and its icon show only for approved posts.
        EXPECT_EQ(cell->commentNumLab()->isHidden(), !row.repliesShown);
        EXPECT_EQ(cell->commentLogoImgView()->isHidden(), !row.repliesShown);
    }
    EXPECT_EQ(cell->commentNumLab()->text(), "4");
    EXPECT_DOUBLE_EQ(cell->commentNumLab()->frame().maxX(), 313);
    EXPECT_DOUBLE_EQ(cell->commentNumLab()->frame().minY(), cell->nameLab()->frame().minY());
    // The icon sits 4 points left of the count and 1 point lower.
    EXPECT_DOUBLE_EQ(cell->commentLogoImgView()->frame().maxX(), cell->commentNumLab()->frame().minX() - 4);
    EXPECT_DOUBLE_EQ(cell->commentLogoImgView()->frame().minY(), cell->commentNumLab()->frame().minY() + 1);
}

TEST_F(ShowPostsCellTest, UpToThreePicturesStandInARowUnderTheTextAndTheLineEndsTheRow)
{
    const auto cell = ShowPostsCell::create();
    // Counts rise and fall on the same cell, so pictures left from the previous post must hide; 4
    // pictures still show only three.
    for (const int count : {3, 0, 1, 2, 4, 1}) {
        SCOPED_TRACE(count);
        const auto post = makePost({.pictures = count});
        cell->showCellContent(*post);
        const double top = cell->contentLab()->frame().maxY() + 9;
        for (int index = 0; index < 3; ++index) {
            const auto& view = cell->showPostsImg(index);
            EXPECT_EQ(view->isHidden(), index >= count) << "picture " << index;
            if (index < count) {
                // Pictures are 70 wide with a 4-point gap, so index 2 starts at 7 + 2 * 74 = 155.
                EXPECT_EQ(view->frame(), (kit::Rect{7.0 + 74 * index, top, 70, 70}));
            }
        }
        // The line sits 81 points below the top of the picture row even with no pictures, and the
        // row height is the line's bottom plus 1.
        EXPECT_EQ(cell->lineView()->frame(), (kit::Rect{0, top + 81, 320, 0.5}));
        EXPECT_DOUBLE_EQ(ShowPostsCell::rowHeight(*post), cell->lineView()->frame().maxY() + 1);
    }
    EXPECT_EQ(cell->contentLab()->frame().minY(), 55);
    // 306 is the 320-point width less 7 on each side.
    EXPECT_EQ(cell->contentLab()->frame().width(), 306);
}

TEST_F(ShowPostsCellTest, TheTextIsOneLineOfLinesAndStopsAfterTwo)
{
    const auto cell = ShowPostsCell::create();
    // The backslash and n here are plain characters in the content, and a run of them becomes one
    // space.
    cell->showCellContent(*makePost({.content = "第一行\\n\\n第二行"}));
    EXPECT_EQ(cell->contentLab()->text(), "第一行 第二行");
    const double oneLine = cell->contentLab()->frame().height();

    const auto longPost = makePost({.content = std::string(400, 'x')});
    cell->showCellContent(*longPost);
    // 400 characters are cut at two lines, no taller than 34 points.
    EXPECT_DOUBLE_EQ(cell->contentLab()->frame().height(), 2 * oneLine);
    EXPECT_LE(cell->contentLab()->frame().height(), 34);
    EXPECT_DOUBLE_EQ(ShowPostsCell::rowHeight(*longPost), 146.5 + 2 * oneLine);

    const auto empty = makePost({.content = ""});
    cell->showCellContent(*empty);
    // With empty text, the text sits at 55 and the pictures at 55 + 9 = 64. The line then sits at
    // 64 + 81 = 145 and is 0.5 thick, so the row is 145.5 + 1 = 146.5.
    EXPECT_DOUBLE_EQ(ShowPostsCell::rowHeight(*empty), 146.5);
    EXPECT_EQ(cell->contentLab()->frame(), (kit::Rect{7, 55, 306, 0}));
}

TEST_F(ShowPostsCellTest, TheNameTheAgeAndTheAvatar)
{
    const auto cell = ShowPostsCell::create();
    cell->showCellContent(*makePost({.name = ""}));
    // With an empty name, the user id 31 is shown instead.
    EXPECT_EQ(cell->nameLab()->text(), "31");
    EXPECT_EQ(cell->nameLab()->frame().origin, (kit::Point{51, 14}));
    EXPECT_DOUBLE_EQ(cell->timeLab()->frame().minY(), cell->nameLab()->frame().maxY() + 3);
    EXPECT_DOUBLE_EQ(cell->timeLab()->frame().minX(), 51);
    // With no address, the cell keeps the placeholder image and the fetcher is never called.
    EXPECT_EQ(cell->userLogoImgView()->image(), kit::Image::named("touxiang2", 2));
    env.runUntilIdle();
    EXPECT_TRUE(reads.empty()) << "no address, nothing read";

    cell->showCellContent(*makePost({.logo = "http://pics/me.png"}));
    env.runUntilIdle();
    // Runs pending tasks and then advances the test clock by 1, so the fetched avatar is set
    // before the checks.
    env.fastForwardBy(1);
    EXPECT_EQ(reads["http://pics/me.png"], 1);
    EXPECT_EQ(cell->userLogoImgView()->image()->pixelAt(0, 0), kRed);
    EXPECT_EQ(cell->userLogoImgView()->frame().size, (kit::Size{37, 37}));
}

TEST_F(ShowPostsCellTest, APictureJustWrittenIsCutFromItsBytesWithoutLoading)
{
    kit::Value dictionary = kit::Value::dictionary();
    kit::Value pictures = kit::Value::list();
    kit::Value picture = kit::Value::dictionary();
    // Url holds PNG bytes rather than an address; the cell decodes them directly, so nothing is
    // read through the fetcher.
    picture.set("Url", pngOf({300, 200}, kBlue));
    picture.set("Width", 300);
    picture.set("Height", 200);
    pictures.append(picture);
    dictionary.set("Pic", pictures);
    const auto cell = ShowPostsCell::create();

    cell->showCellContent(*UserShowPosts::initWithUserShowPosts(dictionary));
    env.runUntilIdle();

    EXPECT_TRUE(reads.empty());
    // The 300 by 200 blue picture is cut to a 140-pixel square, and its centre pixel at 70, 70 is
    // blue.
    const auto shown = cell->showPostsImg(0)->image();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixelWidth(), 140) << "70 points at the screen's scale";
    EXPECT_EQ(shown->pixelHeight(), 140);
    EXPECT_EQ(shown->pixelAt(70, 70), kBlue);
}

// Rows drawn with the real font, for a person to look at.
class ShowPostsCellRenderTest : public ShowPostsCellTest {
protected:
    // Pango metrics use the real font, so text heights here differ from the Fixed metrics of the
    // other tests.
    ShowPostsCellRenderTest() : ShowPostsCellTest(kit::UITestEnvironment::Metrics::Pango) {}
};

TEST_F(ShowPostsCellRenderTest, ARenderedBoardRowShowsItsPicturesAndItsLine)
{
    const auto approved = makePost({.pictures = 3});
    const auto underReview = makePost({.content = "等审核的晒单", .pictures = 1, .status = UserShowPosts::kUnderReview,
                                       .name = "阿花"});
    // Rows are stacked down from y 64, each as tall as rowHeight gives for its post.
    double top = 64;
    std::vector<std::shared_ptr<ShowPostsCell>> cells;
    for (const auto& post : {approved, underReview}) {
        auto cell = ShowPostsCell::create();
        cell->showCellContent(*post);
        cell->setFrame({0, top, 320, ShowPostsCell::rowHeight(*post)});
        window->addSubview(cell);
        cells.push_back(cell);
        top += cell->frame().height();
    }
    env.runUntilIdle();
    env.fastForwardBy(1);

    ASSERT_TRUE(renderToPNG(temporary / "show-posts-cells.png"));
    const auto picture = kit::Image::fromFile(temporary / "show-posts-cells.png");
    ASSERT_NE(picture, nullptr);
    // Reads the written PNG at two pixels per point.
    const auto at = [&](double x, double y) { return picture->pixelAt(int(x * 2), int(y * 2)); };
    const kit::Rect thirdPicture = cells[0]->showPostsImg(2)->frame();
    EXPECT_EQ(at(thirdPicture.midX(), 64 + thirdPicture.midY()), kRed);
    // Adding 0.25 hits the middle of the half-point line, and x 300 lies right of every picture.
    EXPECT_EQ(at(300, 64 + cells[0]->lineView()->frame().minY() + 0.25), ShowPostsCell::kLineColor);
    // The second post has one picture, so the place of its third picture stays white.
    EXPECT_EQ(at(thirdPicture.midX(), cells[1]->frame().minY() + thirdPicture.midY()), kit::Color::white())
        << "the second row has one picture";
    EXPECT_TRUE(labelShowing("审核中"));
    EXPECT_TRUE(labelShowing("+20"));
}

}
