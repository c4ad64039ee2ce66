/*
 * Tests the store product sheet in three parts. It loads an item by identifier through a catalogue
 * lookup that answers on a later run-loop turn; its cancel button reports to a delegate that
 * dismisses the sheet; and its install button makes the product's URL scheme openable. Host plays
 * both the presenting screen and the delegate, and presentSheet shows it in a window and presents
 * a new sheet, waiting out the presentation animation. The last test checks how a raw catalogue
 * reply is read into a product.
 */
#include "UI/StoreProductViewController.h"

#include "Testing/ApplicationTestScope.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Application.h"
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
    // Counts each finish report and dismisses the sheet, so a test can see both that the delegate
    // was told and that the sheet left.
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
    ApplicationTestScope scope;
    TouchDriver touch;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    // The screen keeps its windows weakly; the test keeps this one.
    std::shared_ptr<Window> window = env.makeKeyWindow();

    std::shared_ptr<StoreProductViewController> presentSheet()
    {
        // The host is shown first so it has a window to present from. Fast-forwarding by the
        // presentation time leaves the sheet fully shown when this returns.
        host->showAsRootOf(window);
        auto sheet = StoreProductViewController::create();
        sheet->setDelegate(host);
        host->presentViewController(sheet, true);
        env.fastForwardBy(ViewController::kPresentationSeconds);
        return sheet;
    }

    // Builds the one-key dictionary from which loadProductWithParameters reads the item
    // identifier.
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
    // With the catalogue as it stands, only the all-digit identifier of these three loads.
    for (const Case& row : std::vector<Case>{{"123456", true}, {"12a", false}, {"", false}}) {
        const auto sheet = StoreProductViewController::create();
        std::optional<bool> reported;
        sheet->loadProductWithParameters(parametersFor(row.itemIdentifier), [&](bool loaded) { reported = loaded; });

        // The identifier is recorded at once, whether or not it later loads.
        EXPECT_EQ(sheet->requestedItemIdentifier(), row.itemIdentifier);
        EXPECT_FALSE(reported.has_value()) << row.itemIdentifier;
        // The load result arrives only after pending work runs, not within the load call.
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

    // Tapping cancel tells the delegate once and Host dismisses the sheet. The clock then moves
    // past the dismissal animation before the test checks that the sheet is gone.
    touch.tap(sheet->cancelButton());
    env.fastForwardBy(ViewController::kPresentationSeconds);

    EXPECT_EQ(host->finishCount, 1);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(StoreProductViewControllerTest, WithoutADelegateTheCancelButtonLeavesTheSheetShowing)
{
    const auto sheet = presentSheet();
    // With an empty delegate the cancel tap has no one to tell, and nothing else dismisses the
    // sheet.
    sheet->setDelegate({});
    touch.tap(sheet->cancelButton());
    env.fastForwardBy(ViewController::kPresentationSeconds);
    EXPECT_EQ(host->presentedViewController(), sheet);
    EXPECT_EQ(host->finishCount, 0);
}


TEST_F(StoreProductViewControllerTest, TheInstallButtonInstallsWhatTheCatalogueNames)
{
    std::vector<std::string> askedFor;
    // Replaces the shared catalogue lookup with one that records every identifier asked for and
    // names a product for just one of them.
    AppStore::shared().setLookup([&](const std::string& itemIdentifier) -> std::optional<StoreProduct> {
        askedFor.push_back(itemIdentifier);
        if (itemIdentifier != "600001117")
            return std::nullopt;
        return StoreProduct{"星空阅读", "xingkongreader"};
    });

    const auto unknown = presentSheet();
    unknown->loadProductWithParameters(parametersFor("123"));
    env.runUntilIdle();
    // The lookup returned nothing, so there is no product and no install button.
    EXPECT_FALSE(unknown->product());
    EXPECT_TRUE(unknown->installButton()->isHidden()) << "nothing to install";
    // Cancelling dismisses this sheet through Host, which leaves the host free to present the next
    // one.
    touch.tap(unknown->cancelButton());
    env.fastForwardBy(ViewController::kPresentationSeconds);

    const auto sheet = presentSheet();
    sheet->loadProductWithParameters(parametersFor("600001117"));
    // The button is hidden right after the load call, because the lookup's answer lands on a later
    // turn.
    EXPECT_TRUE(sheet->installButton()->isHidden()) << "the catalogue answers later";
    env.runUntilIdle();
    ASSERT_TRUE(sheet->product());
    EXPECT_EQ(sheet->nameLabel()->text(), "星空阅读");
    EXPECT_FALSE(sheet->installButton()->isHidden());
    EXPECT_EQ(sheet->installButton()->title(ControlState::Normal), StoreProductViewController::kInstallTitle);
    EXPECT_FALSE(Application::shared().canOpenURL("xingkongreader://"));

    touch.tap(sheet->installButton());
    // Installing registers the product's URL scheme with the application. The button then shows
    // the installed title and is disabled.
    EXPECT_TRUE(Application::shared().canOpenURL("xingkongreader://"));
    EXPECT_EQ(sheet->installButton()->title(ControlState::Normal), StoreProductViewController::kInstalledTitle);
    EXPECT_FALSE(sheet->installButton()->isEnabled());
    // One lookup per load, in order.
    EXPECT_EQ(askedFor, (std::vector<std::string>{"123", "600001117"}));
}

TEST(AppStoreCatalogue, ReadsTheFirstProductOfALookupReplyAndNothingElse)
{
    // The first result gives the name and its first URL scheme, lower-cased.
    const auto product = AppStore::productInReply(
        R"({"resultCount":1,"results":[{"trackName":"星空阅读","urlSchemes":["XingKongReader","other"]}]})");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->name, "星空阅读");
    EXPECT_EQ(product->urlScheme, "xingkongreader");
    // Each of these replies fails one requirement and must give no product: not JSON, a wrong
    // top-level shape, no results, a result without a usable scheme, a scheme that starts with a
    // digit, or results that are not a list.
    for (const char* reply : {"", "not json", "[]", R"({"results":[]})", R"({"results":[{"trackName":"x"}]})",
                              R"({"results":[{"urlSchemes":[]}]})", R"({"results":[{"urlSchemes":["1bad"]}]})",
                              R"({"results":"x"})"})
        EXPECT_FALSE(AppStore::productInReply(reply)) << reply;
}
}
}
