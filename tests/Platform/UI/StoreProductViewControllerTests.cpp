#include "UI/StoreProductViewController.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kit {
namespace {

// A host screen that dismisses the sheet when told, as a presenter does.
class Host : public ViewController, public StoreProductViewControllerDelegate {
public:
    void productViewControllerDidFinish(StoreProductViewController& controller) override
    {
        ++finishCount;
        controller.dismissViewController(true);
    }
    int finishCount = 0;
};

class StoreProductViewControllerTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    // The screen keeps its windows weakly; the test keeps this one.
    std::shared_ptr<Window> window = env.makeKeyWindow();

    std::shared_ptr<StoreProductViewController> presentSheet()
    {
        host->showAsRootOf(window);
        auto sheet = StoreProductViewController::create();
        sheet->setDelegate(host);
        host->presentViewController(sheet, true);
        env.fastForwardBy(ViewController::kPresentationSeconds);
        return sheet;
    }

    static Value parametersFor(const std::string& itemIdentifier)
    {
        Value parameters = Value::dictionary();
        parameters.set(StoreProductViewController::kParameterITunesItemIdentifier, itemIdentifier);
        return parameters;
    }
};

TEST_F(StoreProductViewControllerTest, RecordsTheItemAskedForAndReportsTheLoadOnALaterTurn)
{
    struct Case {
        std::string itemIdentifier;
        bool found;
    };
    for (const Case& row : std::vector<Case>{{"123456", true}, {"12a", false}, {"", false}}) {
        const auto sheet = StoreProductViewController::create();
        std::optional<bool> reported;
        sheet->loadProductWithParameters(parametersFor(row.itemIdentifier), [&](bool loaded) { reported = loaded; });

        EXPECT_EQ(sheet->requestedItemIdentifier(), row.itemIdentifier);
        EXPECT_FALSE(reported.has_value()) << row.itemIdentifier;
        env.runUntilIdle();
        EXPECT_EQ(reported, row.found) << row.itemIdentifier;
        EXPECT_EQ(sheet->isProductLoaded(), row.found) << row.itemIdentifier;
    }
}

TEST_F(StoreProductViewControllerTest, CancelButtonTellsTheDelegateWhichDismissesTheSheet)
{
    const auto sheet = presentSheet();
    sheet->loadProductWithParameters(parametersFor("987654"));
    env.runUntilIdle();
    ASSERT_EQ(host->presentedViewController(), sheet);
    EXPECT_EQ(sheet->productLabel()->text(), "App Store id987654");

    touch.tap(sheet->cancelButton());
    env.fastForwardBy(ViewController::kPresentationSeconds);

    EXPECT_EQ(host->finishCount, 1);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(StoreProductViewControllerTest, WithoutADelegateTheCancelButtonLeavesTheSheetShowing)
{
    const auto sheet = presentSheet();
    sheet->setDelegate({});
    touch.tap(sheet->cancelButton());
    env.fastForwardBy(ViewController::kPresentationSeconds);
    EXPECT_EQ(host->presentedViewController(), sheet);
    EXPECT_EQ(host->finishCount, 0);
}

}
}
