/*
 * Checks the flow layout's arithmetic by calling prepare with a width and per-section item sizes,
 * then exercises a collection view fed by Squares, whose counters show how many cells were asked
 * for, made and selected; the collection view controller and the page control get a test each. The
 * fixture builds the grid at screen size, registers a cell maker that counts creations, and points
 * the data source and delegate at one Squares before adding the grid to a key window.
 */
#include "UI/CollectionView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/CollectionViewController.h"
#include "UI/PageControl.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// Reads the left edge of count consecutive items of section 0; each item must exist, since the
// optional frame is dereferenced.
std::vector<double> lefts(const CollectionViewFlowLayout& layout, int first, int count)
{
    std::vector<double> xs;
    for (int item = first; item < first + count; ++item) {
        xs.push_back(layout.frameForItem(IndexPath::indexPathForItemInSection(item, 0))->minX());
    }
    return xs;
}

TEST(CollectionViewFlowLayoutTest, FullLinesSpreadOverTheWidthAndTheLastLineKeepsTheirColumns)
{
    CollectionViewFlowLayout layout;
    layout.setMinimumInteritemSpacing(0);
    layout.setSectionInset({72, 7, 7, 6});
    // Seven 98-point squares in 320 less insets of 7 and 6, that is 307, fit three to a line with
    // 13 points left over.
    layout.prepare(320, {std::vector<Size>(7, Size{98, 98})});

    // The 13 spare points go into two gaps of 6.5: 7, 7 + 98 + 6.5 = 111.5 and 216.
    EXPECT_EQ(lefts(layout, 0, 3), (std::vector<double>{7, 111.5, 216}));
    EXPECT_EQ(lefts(layout, 6, 1), (std::vector<double>{7}));
    // Lines are 10 apart, so the second line starts at 72 + 98 + 10 = 180; seven items make three
    // lines, hence the content height of 393.
    EXPECT_EQ(layout.frameForItem(IndexPath::indexPathForItemInSection(3, 0))->minY(), 72 + 98 + 10);
    EXPECT_EQ(layout.contentSize(), (Size{320, 72 + 3 * 98 + 2 * 10 + 7}));

    layout.prepare(320, {std::vector<Size>(5, Size{98, 98})});
    EXPECT_EQ(lefts(layout, 3, 2), (std::vector<double>{7, 111.5})) << "the last line stands in the grid's columns";
    // An index past the last item has no frame.
    EXPECT_FALSE(layout.frameForItem(IndexPath::indexPathForItemInSection(5, 0)));
}

TEST(CollectionViewFlowLayoutTest, ItemsOfALineAreCentredOnItsHeightAndSectionsFollowEachOther)
{
    CollectionViewFlowLayout layout;
    layout.setSectionInset({5, 0, 5, 0});
    // The three sections hold two items, none and one.
    layout.prepare(100, {{Size{40, 20}, Size{40, 40}}, {}, {Size{100, 10}}});

    // The line is as high as its tallest item, 40, so the 20-high item sits 10 lower: 5 + 10 = 15.
    EXPECT_EQ(*layout.frameForItem(IndexPath::indexPathForItemInSection(0, 0)), (Rect{0, 15, 40, 20}));
    EXPECT_EQ(*layout.frameForItem(IndexPath::indexPathForItemInSection(1, 0)), (Rect{50, 5, 40, 40}));
    // Section 0 ends at 5 + 40 + 5 = 50 and the empty section adds nothing, so section 2 starts at
    // 50 plus its top inset of 5.
    EXPECT_EQ(*layout.frameForItem(IndexPath::indexPathForItemInSection(0, 2)), (Rect{0, 55, 100, 10}));
    // The band 44…56 meets item 1 (5…45) and section 2's item (55…65) but misses item 0 (15…35).
    EXPECT_EQ(layout.itemsInRect({0, 44, 100, 12}),
              (std::vector<IndexPath>{IndexPath::indexPathForItemInSection(1, 0),
                                      IndexPath::indexPathForItemInSection(0, 2)}));
}

// A grid of `count` numbered squares that logs what it was asked and told.
class Squares : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kIdentifier = "Square";
    int count = 0;
    int cellRequests = 0;
    std::vector<IndexPath> selections;

    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& grid,
                                                                             const IndexPath& path) override
    {
        ++cellRequests;
        // The dequeued cell may be a reused one, so its tag is set again on every request.
        auto cell = grid.dequeueReusableCellWithReuseIdentifier(kIdentifier, path);
        cell->setTag(path.item());
        return cell;
    }
    Size collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&,
                                                   const IndexPath&) override
    {
        return {100, 100};
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) override
    {
        selections.push_back(path);
    }
};

class CollectionViewTest : public ::testing::Test {
protected:
    CollectionViewTest()
    {
        grid = CollectionView::create(Screen::main().bounds(), CollectionViewFlowLayout::create());
        grid->registerCellMaker(Squares::kIdentifier, [this](const Rect& frame) {
            // Counting creations apart from requests shows which cells were reused.
            ++cellsMade;
            return CollectionViewCell::create(frame);
        });
        grid->setDataSource(squares);
        grid->setDelegate(squares);
        window->addSubview(grid);
    }

    UITestEnvironment env;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    TouchDriver touch;
    std::shared_ptr<Squares> squares = std::make_shared<Squares>();
    std::shared_ptr<CollectionView> grid;
    int cellsMade = 0;
};

TEST_F(CollectionViewTest, OnlyTheItemsOnScreenGetCellsAndScrolledOffCellsAreReused)
{
    squares->count = 3000;
    grid->reloadData();
    // Three columns of 100 points with 10 between them; lines 110 apart.
    const auto shown = grid->indexPathsForVisibleItems();
    // Three 100-point columns fill 320 with two 10-point gaps, and the visible part shows six
    // lines of three.
    EXPECT_EQ(shown.size(), 3u * 6);
    EXPECT_EQ(squares->cellRequests, 18);
    EXPECT_EQ(grid->contentSize().height, 1000 * 110 - 10);

    grid->setContentOffset({0, 110 * 500});
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->indexPathsForVisibleItems().front(), IndexPath::indexPathForItemInSection(1500, 0));
    EXPECT_EQ(cellsMade, 18) << "cells that left the screen serve the new items";
    EXPECT_FALSE(grid->cellForItemAtIndexPath(IndexPath::indexPathForItemInSection(0, 0)));
}

TEST_F(CollectionViewTest, ATapOnAnItemTellsTheDelegateAndADragDoesNot)
{
    squares->count = 40;
    const auto second = grid->cellForItemAtIndexPath(IndexPath::indexPathForItemInSection(1, 0));
    ASSERT_TRUE(second);

    touch.press(second);
    // The highlight shows only once the scroll view's content touch delay has passed.
    touch.wait(ScrollView::kContentTouchDelaySeconds);
    EXPECT_TRUE(second->isHighlighted());
    touch.release();
    EXPECT_FALSE(second->isHighlighted());
    EXPECT_EQ(squares->selections, (std::vector<IndexPath>{IndexPath::indexPathForItemInSection(1, 0)}));

    touch.drag({160, 400}, {160, 200});
    // Lets the drag's scrolling settle before the offset is read.
    env.runUntilIdle();
    EXPECT_EQ(squares->selections.size(), 1u);
    EXPECT_GT(grid->contentOffset().y, 0);
}

TEST_F(CollectionViewTest, AControllerPutsItsGridBehindItsOwnViews)
{
    class GridScreen : public CollectionViewController {
    public:
        using CollectionViewController::CollectionViewController;
        int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return 0; }
        std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView&,
                                                                                 const IndexPath&) override
        {
            return nullptr;
        }
    };
    const auto screen = std::make_shared<GridScreen>(nullptr);
    const auto bar = View::create({0, 0, 320, 64});
    screen->view()->addSubview(bar);
    // The controller makes its own grid, filling the screen, and serves as its data source.
    EXPECT_EQ(screen->collectionView()->dataSource().get(), screen.get());
    EXPECT_EQ(screen->collectionView()->frame(), kit::Screen::main().bounds());

    const auto replacement = CollectionView::create({0, 0, 320, 100}, nullptr);
    screen->setCollectionView(replacement);
    // The new grid takes the old one's place at the back, behind the bar, and the old one is gone,
    // so there are still two subviews.
    EXPECT_EQ(screen->view()->subviews().front(), replacement);
    EXPECT_EQ(screen->view()->subviews().size(), 2u);
}

TEST(PageControlTest, TapsEitherSideOfTheCentreTurnThePageWithinItsRange)
{
    UITestEnvironment env;
    const auto window = env.makeKeyWindow();
    TouchDriver touch;
    const auto control = PageControl::create({0, 500, 320, 30});
    window->addSubview(control);
    int changes = 0;
    control->addAction("changed", ControlEvents::ValueChanged, [&](Control&) { ++changes; });
    control->setNumberOfPages(3);

    // The control is 320 wide, so x = 250 lies right of its centre at 160 and turns forward; x =
    // 50 turns back.
    touch.tap(Point{250, 515});
    touch.tap(Point{250, 515});
    touch.tap(Point{250, 515});
    // Three forward taps from page 0 stop at the last page, 2; the third changes nothing and sends
    // no event, which is why only three changes are counted.
    EXPECT_EQ(control->currentPage(), 2);
    touch.tap(Point{50, 515});
    EXPECT_EQ(control->currentPage(), 1);
    EXPECT_EQ(changes, 3);

    control->setNumberOfPages(1);
    // Cutting to one page brings the current page down to 0.
    EXPECT_EQ(control->currentPage(), 0);
    EXPECT_TRUE(control->showsDots());
    control->setHidesForSinglePage(true);
    EXPECT_FALSE(control->showsDots());
}

}
}
