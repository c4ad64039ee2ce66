/*
 * Checks the layout of the activity detail's two cell types, CommentCell2 and TakePartDetailCell,
 * on an iPhone5-sized screen. It covers where the text, up to three pictures and the join button
 * land, and the row heights a table would use for them. Picture sizes arrive as loosely typed
 * kit::Value entries, so several cases feed in zero, missing or text sizes and require finite
 * frames. Picture fetches go through a fetcher installed on SDWebCacheCategory, which answers a
 * red PNG and counts reads per address, so tests can tell whether a picture was downloaded. A
 * render subclass switches to Pango metrics and samples pixels of the drawn window.
 */
#include "ActivityCentre/CommentCell2.h"
#include "ActivityCentre/TakePartDetail.h"
#include "ActivityCentre/TakePartDetailCell.h"
#include "Base/MyUserDefault.h"
#include "Community/Comment.h"
#include "Graphics/Image.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "UI/Button.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const kit::Color kRed = kit::Color::rgb(220, 40, 40);
const kit::Color kBlue = kit::Color::rgb(40, 80, 220);

// Builds PNG bytes of one solid colour at the given size. It serves both as the fetcher's answer
// and as an inline photo handed straight to a cell.
kit::Bytes pngOf(kit::Size size, kit::Color color)
{
    return kit::Image::withColor(color)->scaledTo(size)->pngData();
}

// Builds one picture entry in the shape the cells read: a dictionary with Url, Width and Height.
// The sizes are passed as Values so that tests can give numbers, text or nothing at all.
kit::Value picture(kit::Value width, kit::Value height, const std::string& url = "http://pics/photo.png")
{
    kit::Value entry = kit::Value::dictionary();
    entry.set("Url", url);
    entry.set("Width", std::move(width));
    entry.set("Height", std::move(height));
    return entry;
}

kit::Value pictures(const std::vector<kit::Value>& entries)
{
    kit::Value list = kit::Value::list();
    for (const auto& entry : entries)
        list.append(entry);
    return list;
}

// A comment with a fixed id, fixed text and user id 1001; only its pictures, nickname and avatar
// address vary. The user id is what an empty nickname falls back to in a later test.
Comment commentWith(kit::Value pictureAry, kit::Value name = kit::Value("小明"), kit::Value logo = kit::Value("http://pics/a.png"))
{
    return Comment(kit::Value(1), kit::Value("好活动"), std::move(pictureAry), std::move(name), kit::Value(1001),
                   std::move(logo), kit::Value(0));
}

// True only when the origin and size are all finite. Layouts must hold up even when a picture's
// size is zero, missing or text.
bool isFiniteFrame(const kit::Rect& frame)
{
    return std::isfinite(frame.minX()) && std::isfinite(frame.minY()) && std::isfinite(frame.width()) &&
           std::isfinite(frame.height());
}

// The activity detail's cells; every address answers a red picture, reads counted.
class ActivityCommentCellsTest : public ScreenTest {
protected:
    // Fixed metrics by default keep text sizes predictable. The fetcher is installed before any
    // cell exists, so no picture request escapes the count. The destructor clears it, so later
    // tests are not left calling into a dead fixture's counter.
    explicit ActivityCommentCellsTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : ScreenTest(Profile::iPhone5, metrics)
    {
        SDWebCacheCategory::setFetcher([this](const std::string& url) -> std::optional<kit::Bytes> {
            ++reads[url];
            return pngOf({60, 40}, kRed);
        });
    }
    ~ActivityCommentCellsTest() override { SDWebCacheCategory::setFetcher({}); }

    // Drains queued work, then moves the virtual clock one second so that timer-driven loads
    // finish before the checks.
    void settle()
    {
        env.runUntilIdle();
        env.fastForwardBy(1);
    }

    // Fetch count per URL, filled by the fetcher. An address that is absent was never read.
    std::map<std::string, int> reads;
};

TEST_F(ActivityCommentCellsTest, ACommentsRowEndsUnderItsTextOrItsLastPicture)
{
    const auto cell = CommentCell2::create();
    cell->showComment(commentWith(kit::Value::list()));
    // The label's bottom anchors both heights. With text only, the row ends 9.5 below it. A
    // picture starts 7 below it, and the row then ends 18.5 below that picture.
    const double textBottom = cell->connentLab()->frame().maxY();
    EXPECT_DOUBLE_EQ(cell->connentLab()->frame().minX(), 51);
    EXPECT_DOUBLE_EQ(cell->connentLab()->frame().minY(), 52);
    EXPECT_DOUBLE_EQ(cell->connentLab()->frame().width(), 262);
    EXPECT_DOUBLE_EQ(cell->getCommentCellHeight(), textBottom + 9.5) << "text only";
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(cell->commentImg(index)->isHidden());

    cell->showComment(commentWith(pictures({picture(800, 600)})));
    const kit::Rect shown = cell->commentImg(0)->frame();
    // An 800×600 picture is scaled to the full 262 width, so its height is 262 × 600 / 800 =
    // 196.5.
    EXPECT_EQ(shown, (kit::Rect{51, textBottom + 7, 262, 196.5}));
    EXPECT_DOUBLE_EQ(cell->getCommentCellHeight(), shown.maxY() + 18.5);
    EXPECT_FALSE(cell->commentImg(0)->isHidden());
    EXPECT_TRUE(cell->commentImg(1)->isHidden());
}

TEST_F(ActivityCommentCellsTest, PicturesWithoutAUsableSizeBecomeSquaresNeverNaN)
{
    struct Row {
        const char* what;
        kit::Value width;
        kit::Value height;
        kit::Size shown;
    };
    // Sizes that cannot be used fall back to a square: 100 wide by 0 high gives 100×100, while a
    // zero or unreadable width gives a 262 square. Numeric text such as "131" is read as a number,
    // and 131×50 already fits within 262, so it stays unscaled.
    const std::vector<Row> rows = {
        {"zero height", kit::Value(100), kit::Value(0), {100, 100}},
        {"zero width", kit::Value(0), kit::Value(300), {262, 262}},
        {"both missing", kit::Value(), kit::Value(), {262, 262}},
        {"texts", kit::Value("abc"), kit::Value("0"), {262, 262}},
        {"a numeric text", kit::Value("131"), kit::Value("50"), {131, 50}},
    };
    const auto cell = CommentCell2::create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cell->showComment(commentWith(pictures({picture(row.width, row.height)})));
        const kit::Rect frame = cell->commentImg(0)->frame();
        EXPECT_TRUE(isFiniteFrame(frame));
        EXPECT_EQ(frame.size, row.shown);
        EXPECT_TRUE(std::isfinite(cell->getCommentCellHeight()));
    }
}

TEST_F(ActivityCommentCellsTest, APhotoJustSentShowsAtOnceAndAReusedRowShowsOnlyItsPictures)
{
    const auto cell = CommentCell2::create();
    // Four pictures are given, but only three views show. The fourth address must never be read by
    // the fetcher.
    cell->showComment(commentWith(pictures({picture(60, 40), picture(60, 40, "http://pics/b.png"),
                                            picture(60, 40, "http://pics/c.png"), picture(60, 40, "http://pics/d.png")})));
    settle();
    EXPECT_FALSE(cell->commentImg(2)->isHidden());
    EXPECT_EQ(reads.count("http://pics/d.png"), 0u) << "a fourth picture is not shown";
    const double threeBottom = cell->commentImg(2)->frame().maxY();
    EXPECT_DOUBLE_EQ(cell->getCommentCellHeight(), threeBottom + 18.5);

    // After reuse, an entry that is raw PNG bytes rather than a dictionary must show at once. Its
    // own 400×200 size is scaled to 262×131, and the other two views stay hidden.
    cell->prepareForReuse();
    const kit::Bytes photo = pngOf({400, 200}, kBlue);
    // reads.size() counts distinct addresses, so an unchanged size after settling means no new
    // address was fetched.
    const auto readsBefore = reads.size();
    cell->showComment(commentWith(pictures({kit::Value(photo)}), kit::Value(""), kit::Value("")));
    EXPECT_FALSE(cell->commentImg(0)->isHidden());
    EXPECT_TRUE(cell->commentImg(1)->isHidden());
    EXPECT_TRUE(cell->commentImg(2)->isHidden());
    ASSERT_TRUE(cell->commentImg(0)->image());
    EXPECT_EQ(cell->commentImg(0)->frame().size, (kit::Size{262, 131}));
    settle();
    EXPECT_EQ(reads.size(), readsBefore) << "nothing is loaded for the photo";
    EXPECT_EQ(cell->userNameLab()->text(), "1001") << "an empty nickname shows the user id";
    EXPECT_EQ(cell->userLogoImg()->image(), kit::Image::named("touxiang2", 2)) << "no stored avatar: the default head";
}

TEST_F(ActivityCommentCellsTest, TheDetailRowCountsEveryPictureButShowsThree)
{
    const auto cell = TakePartDetailCell::create();
    // Without pictures, the button sits 9 below the text and spans 306 of the 320 width. The row
    // height is the text height plus 68.
    const TakePartDetail plain(kit::Value("1"), "没有图片的活动", {});
    cell->showTakePartDetail(plain);
    EXPECT_DOUBLE_EQ(cell->takePartBtn()->frame().minY(), cell->contentLab()->frame().maxY() + 9)
        << "without pictures the button stands 9 below the text";
    EXPECT_DOUBLE_EQ(cell->takePartBtn()->frame().width(), 306);
    const double plainHeight = TakePartDetailCell::rowHeight(plain);
    EXPECT_DOUBLE_EQ(plainHeight, cell->contentLab()->frame().height() + 68);

    std::vector<kit::Value> five;
    for (int index = 0; index < 5; ++index)
        five.push_back(picture(600, 400));
    // Each 600×400 picture is scaled to 306 wide, so 204 high, and the pictures are stacked 9
    // apart. Only three are laid out, yet rowHeight adds 204 + 9 = 213 for each of the five.
    const TakePartDetail withFive(kit::Value("1"), "没有图片的活动", five);
    cell->showTakePartDetail(withFive);
    EXPECT_EQ(cell->pictureView(0)->frame(), (kit::Rect{7, cell->contentLab()->frame().maxY() + 9, 306, 204}));
    EXPECT_DOUBLE_EQ(cell->pictureView(1)->frame().minY(), cell->pictureView(0)->frame().maxY() + 9);
    EXPECT_FALSE(cell->pictureView(2)->isHidden());
    EXPECT_DOUBLE_EQ(cell->takePartBtn()->frame().minY(), cell->pictureView(2)->frame().maxY() + 9);
    EXPECT_DOUBLE_EQ(TakePartDetailCell::rowHeight(withFive), plainHeight + 5 * (204 + 9)) << "all five count";

    // A 200×100 picture, narrower than 306, keeps its own size rather than being stretched.
    const TakePartDetail small(kit::Value("1"), "小图", {picture(200, 100)});
    cell->showTakePartDetail(small);
    EXPECT_EQ(cell->pictureView(0)->frame().size, (kit::Size{200, 100}));
    EXPECT_TRUE(cell->pictureView(1)->isHidden());
}

class ActivityCommentCellsRenderTest : public ActivityCommentCellsTest {
protected:
    // The same fixture with Pango text metrics, for the test that renders the window to a PNG and
    // samples it.
    ActivityCommentCellsRenderTest() : ActivityCommentCellsTest(kit::UITestEnvironment::Metrics::Pango) {}
};

TEST_F(ActivityCommentCellsRenderTest, ARenderedDetailShowsTheActivityItsButtonAndAComment)
{
    const TakePartDetail detail(kit::Value("1"), "每天来晒一晒你的金豆，评论就有机会得奖励！", {picture(600, 400)});
    const auto first = TakePartDetailCell::create();
    first->showTakePartDetail(detail);
    // Rows are stacked by hand: the detail at y 64 with its computed height, and the comment
    // directly below it with its own height.
    first->setFrame({0, 64, 320, TakePartDetailCell::rowHeight(detail)});
    window->addSubview(first);
    const auto comment = CommentCell2::create();
    comment->showComment(commentWith(pictures({picture(100, 0)})));
    comment->setFrame({0, first->frame().maxY(), 320, comment->getCommentCellHeight()});
    window->addSubview(comment);
    settle();

    ASSERT_TRUE(renderToPNG(temporary / "activity-detail.png"));
    const auto png = kit::Image::fromFile(temporary / "activity-detail.png");
    ASSERT_NE(png, nullptr);
    // Doubles point coordinates onto the PNG's pixel grid. Frames are relative to their cell, so
    // each cell's y origin is added.
    const auto at = [&](double x, double y) { return png->pixelAt(int(x * 2), int(y * 2)); };
    const kit::Rect picture0 = first->pictureView(0)->frame();
    EXPECT_EQ(at(picture0.midX(), 64 + picture0.midY()), kRed);
    const kit::Rect button = first->takePartBtn()->frame();
    EXPECT_EQ(at(button.minX() + 4, 64 + button.midY()), TakePartDetailCell::kButtonColor);
    const kit::Rect square = comment->commentImg(0)->frame();
    // The comment's 100×0 picture becomes a 100×100 square, filled with the fetched red.
    EXPECT_EQ(square.size, (kit::Size{100, 100}));
    EXPECT_EQ(at(square.midX(), comment->frame().minY() + square.midY()), kRed);
    EXPECT_TRUE(buttonShowing(TakePartDetailCell::kJoinTitle));
}

}
