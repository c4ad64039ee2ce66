/*
 * Tests a scratch card: Scratch is a row-major grid of touched and untouched tiles, and
 * ScratchImageView lays such a grid over a cover image, erases a disc of the image under each
 * touch, marks tiles and reports the touched share to its delegate. The fixture builds a 215×90
 * grey cover at scale 1 and places the card at the origin at that size. SetUp sets the cover and
 * radius first, then the delegate, then turns scratching on. begin and move feed touches,
 * touchedTiles scans the grid, and alphaAt reads the picture shown.
 */
#include "ActivityCentre/ScratchImageView.h"

#include "ActivityCentre/Scratch.h"
#include "Graphics/BitmapContext.h"
#include "Testing/TestEnvironment.h"
#include "UI/Touch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using kit::Point;
using Tile = std::pair<std::uint32_t, std::uint32_t>;

constexpr double kCoverWidthPixels = 215;
constexpr double kCoverHeightPixels = 90;
constexpr double kOpaque = 1.0;

// Draws a solid grey bitmap at scale 1, so each point and each pixel match one to one.
std::shared_ptr<const kit::Image> coverOfPixels(double width, double height)
{
    kit::BitmapContext context({width, height}, 1.0);
    context.fillRect({0, 0, width, height}, kit::Color::rgb(190, 190, 190));
    return context.makeImage();
}

// Keeps every share the card reports, in order, so tests can count the reports as well as read
// them.
class ProgressRecorder : public ScratchImageViewDelegate {
public:
    void mdScratchImageView(ScratchImageView&, float maskingProgress) override { reports.push_back(maskingProgress); }
    std::vector<float> reports;
};

// The card lies at the origin at the cover's size in points, so a point in
// the view is a pixel of the bitmap with y flipped.
class ScratchImageViewTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
    std::shared_ptr<const kit::Image> cover = coverOfPixels(kCoverWidthPixels, kCoverHeightPixels);
    std::shared_ptr<ScratchImageView> card = ScratchImageView::create({0, 0, kCoverWidthPixels, kCoverHeightPixels});
    std::shared_ptr<ProgressRecorder> recorder = std::make_shared<ProgressRecorder>();

    void SetUp() override
    {
        card->setImageRadius(cover, ScratchImageView::kDefaultRadiusPixels);
        card->setDelegate(recorder);
        card->setIsCanScratch(true);
    }

    std::shared_ptr<kit::Touch> begin(Point point)
    {
        auto touch = std::make_shared<kit::Touch>(point, env.now(), 1, card);
        card->touchesBegan({touch});
        return touch;
    }

    void move(const std::shared_ptr<kit::Touch>& touch, Point point)
    {
        touch->update(kit::TouchPhase::Moved, point, env.now());
        card->touchesMoved({touch});
    }

    std::set<Tile> touchedTiles() const
    {
        std::set<Tile> tiles;
        const Scratch::Max max = card->maskedMatrix()->max();
        for (std::uint32_t y = 0; y < max.y; ++y)
            for (std::uint32_t x = 0; x < max.x; ++x)
                if (card->maskedMatrix()->valueForCoordinates(x, y) == Scratch::kTouched)
                    tiles.insert({x, y});
        return tiles;
    }

    // Alpha of the shown picture at a point of the view.
    double alphaAt(Point point) const
    {
        return card->image()->pixelAt(static_cast<int>(point.x), static_cast<int>(point.y)).alpha();
    }
};

// Bounds are checked on the flat row-major index y*3+x of the 6 cells, not per axis: (0,2) is
// index 6 and reads as touched, and (4,0) is index 4, the same cell as (1,1). Writes at (3,1),
// index 6, and (0,5), index 15, fall outside and change nothing.
TEST(Scratch, ReadsOutsideAsTouchedAndIgnoresWritesOutside)
{
    auto matrix = Scratch::createWithMaxXMaxY(3, 2);
    EXPECT_EQ(matrix->valueForCoordinates(2, 1), Scratch::kUntouched);
    EXPECT_EQ(matrix->valueForCoordinates(0, 2), Scratch::kTouched);
    EXPECT_EQ(matrix->valueForCoordinates(0xFFFFFFFFu, 0xFFFFFFFFu), Scratch::kTouched) << "no index wraps around";

    matrix->setValueForCoordinates(Scratch::kTouched, 3, 1);
    matrix->setValueForCoordinates(Scratch::kTouched, 0, 5);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(matrix->valueForCoordinates(x, y), Scratch::kUntouched) << x << "," << y;

    matrix->setValueForCoordinates(Scratch::kTouched, 1, 1);
    EXPECT_EQ(matrix->valueForCoordinates(1, 1), Scratch::kTouched);
    EXPECT_EQ(matrix->valueForCoordinates(4, 0), Scratch::kTouched) << "index 4 is tile (1, 1)";
    matrix->fillWithValue(Scratch::kUntouched);
    EXPECT_EQ(matrix->valueForCoordinates(1, 1), Scratch::kUntouched);
}

// 10 by 4 tiles over 215 by 90 pixels makes each tile 21.5 by 22.5 pixels; the tile numbers in the
// following tests follow from these sizes.
TEST_F(ScratchImageViewTest, ATenPixelBrushOnTwoHundredFifteenByNinetyMakesTenByFourTiles)
{
    EXPECT_EQ(card->tilesX(), 10u);
    EXPECT_EQ(card->tilesY(), 4u);
    EXPECT_EQ(card->maskedMatrix()->max().x, 10u);
    EXPECT_EQ(card->maskingProgress(), 0.0f);
    EXPECT_TRUE(card->isUserInteractionEnabled());
}

TEST_F(ScratchImageViewTest, TouchesMarkTilesAndEraseTheirShapes)
{
    struct Row {
        const char* name;
        std::vector<Point> path;  // began at the first point, then moved through the others
        std::set<Tile> tiles;
        std::vector<Point> erased;  // view points whose alpha is 0 afterwards
    };
    // Tiles come from dividing by 21.5 and 22.5 with y flipped. A begun touch at (100,45) uses its
    // disc's lower-left corner (90,35) and lands in (4,1), while a moved-to point uses itself, so
    // (200,45) lands in (9,2) and the walk's other end (10,45) in (0,2). The diagonal's end
    // (210,5) flips to y 85, gives (9,3), and steps down to (6,0).
    const std::vector<Row> rows = {
        // The disc's lower-left corner (-5, -5) clamps into tile (0, 0).
        {"a touch near the lower-left corner", {{5, 85}}, {{0, 0}}, {{5, 85}}},
        {"a touch in the middle", {{100, 45}}, {{4, 1}}, {{100, 45}}},
        // The walk goes from the new point towards the old one, one tile on
        // both axes a step, and stops when y has passed: only the two ends.
        {"a horizontal stroke", {{10, 45}, {200, 45}}, {{0, 1}, {9, 2}, {0, 2}}, {{10, 45}, {105, 45}, {200, 45}}},
        {"a diagonal stroke",
         {{5, 85}, {210, 5}},
         {{0, 0}, {9, 3}, {8, 2}, {7, 1}, {6, 0}},
         {{5, 85}, {107, 45}, {210, 5}}},
        {"a stroke from a point to the same point", {{100, 45}, {100, 45}}, {{4, 1}, {4, 2}}, {{100, 45}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Setting the cover again before each row clears the previous row's tiles and erasing.
        card->setImageRadius(cover, ScratchImageView::kDefaultRadiusPixels);
        auto touch = begin(row.path.front());
        for (std::size_t index = 1; index < row.path.size(); ++index)
            move(touch, row.path[index]);

        EXPECT_EQ(touchedTiles(), row.tiles);
        EXPECT_EQ(card->tilesFilled(), static_cast<int>(row.tiles.size()));
        // The share is the touched tiles over all 40, so for example 5/40 = 0.125 for the
        // diagonal.
        EXPECT_FLOAT_EQ(card->maskingProgress(), static_cast<float>(row.tiles.size()) / 40.0f);
        for (const Point& point : row.erased)
            EXPECT_EQ(alphaAt(point), 0) << point.x << "," << point.y;
        EXPECT_EQ(alphaAt({150, 80}), kOpaque) << "untouched cover stays";
        EXPECT_EQ(card->image()->scale(), 1.0);
    }
}

TEST_F(ScratchImageViewTest, TwoTouchesInOneTileRaiseTheShareOnce)
{
    // Both discs' lower-left corners, (25, 20) and (35, 15), lie in tile (1, 0).
    begin({35, 60});
    begin({45, 65});
    // The second disc lands in a tile that is already marked, so the count stays at 1, yet the
    // delegate still hears from each touch.
    EXPECT_EQ(card->tilesFilled(), 1);
    ASSERT_EQ(recorder->reports.size(), 2u);
    EXPECT_FLOAT_EQ(recorder->reports[0], 1.0f / 40.0f);
    EXPECT_FLOAT_EQ(recorder->reports[1], 1.0f / 40.0f);
}

TEST_F(ScratchImageViewTest, WithoutScratchingATouchErasesNothingButStillReportsTheShare)
{
    begin({100, 45});
    card->setIsCanScratch(false);
    auto touch = begin({30, 30});
    move(touch, {60, 30});
    EXPECT_EQ(alphaAt({30, 30}), kOpaque);
    EXPECT_EQ(alphaAt({100, 45}), 0);
    // The three reports come from the two begins and the move; the last one stays at 1/40 because
    // touches made while scratching is off mark no tiles.
    ASSERT_EQ(recorder->reports.size(), 3u);
    EXPECT_FLOAT_EQ(recorder->reports[2], 1.0f / 40.0f);
}

TEST_F(ScratchImageViewTest, SettingTheShownImageDoesNothingButTheCoverAgainRebuildsAfterATouch)
{
    begin({100, 45});
    const auto shown = card->image();
    // Passing the image now shown is recognised and leaves the grid and the erasing alone, while
    // passing the cover rebuilds both.
    card->setImage(shown);
    EXPECT_EQ(card->tilesFilled(), 1) << "the picture shown now changes nothing";

    card->setImage(cover);
    EXPECT_EQ(card->tilesFilled(), 0);
    EXPECT_EQ(card->maskingProgress(), 0.0f);
    EXPECT_EQ(alphaAt({100, 45}), kOpaque);
}

TEST_F(ScratchImageViewTest, ACoverSmallerThanTheBrushHasNoTilesAndItsShareReachesNoThreshold)
{
    card->setFrame({0, 0, 15, 15});
    card->setImageRadius(coverOfPixels(15, 15), ScratchImageView::kDefaultRadiusPixels);
    auto touch = begin({7, 7});
    move(touch, {1, 14});
    EXPECT_EQ(card->tilesX(), 0u);
    // No tile fits in 15×15, so the share is 0/0, which is NaN, and every comparison with it, such
    // as the 0.5 threshold, is false.
    EXPECT_TRUE(std::isnan(card->maskingProgress()));
    EXPECT_FALSE(card->maskingProgress() >= 0.5f);
    EXPECT_EQ(alphaAt({7, 7}), 0) << "it still erases";
}

TEST_F(ScratchImageViewTest, WithoutAnImageThereIsNoBitmapAndNoTiles)
{
    card->setImageRadius(nullptr, ScratchImageView::kDefaultRadiusPixels);
    begin({10, 10});
    EXPECT_EQ(card->tilesX(), 0u);
    EXPECT_FALSE(card->maskedMatrix());
    EXPECT_FALSE(card->image());
    // Even with no bitmap and no grid, the touch still brings the delegate one report.
    EXPECT_EQ(recorder->reports.size(), 1u);
}

}
