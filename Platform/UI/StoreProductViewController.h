#pragma once

#include "Device/AppStore.h"
#include "Foundation/Value.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Stand-in for the store's product sheet, the page of one application in the
// store that an application shows inside itself so that the user can install
// without leaving it. The host creates it, makes itself the delegate,
// presents it modally and asks it to load a product by its store item id.
//
// There is no store here: the sheet records the item id it was asked for and
// shows it under a bar with a cancel button. A load of an item id made of
// digits succeeds, anything else fails; either way the completion hears of
// it on a later turn of the main loop (in every mode), as from a real store.
// The cancel button (or finish()) tells the delegate, which dismisses the
// sheet; the sheet never dismisses itself.
//
// The sheet also asks the store's catalogue (AppStore) what the item is.
// When the catalogue knows it, the sheet shows its name and an install
// button: installing makes the application's scheme one that the device
// can open (Application::installApplication), and the button then reads
// as installed. An item the catalogue does not know shows no button.
//
// Ownership: the presenter owns the sheet while it shows; the delegate is a
// weak back reference. Main thread only.
namespace kit {

class StoreProductViewController;

class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    // The user is done with the sheet.
    virtual void productViewControllerDidFinish(StoreProductViewController& controller) = 0;
};

class StoreProductViewController : public ViewController {
public:
    // The parameter key of the item id: text of digits.
    static constexpr const char* kParameterITunesItemIdentifier = "kit.StoreProductParameterITunesItemIdentifier";
    static constexpr double kBarHeight = 64;
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kInstallTitle = "安装";
    static constexpr const char* kInstalledTitle = "已安装";

    // Whether a product page was found.
    using LoadCompletion = std::function<void(bool loaded)>;

    static std::shared_ptr<StoreProductViewController> create();

    void setDelegate(std::weak_ptr<StoreProductViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<StoreProductViewControllerDelegate> delegate() const { return delegate_.lock(); }

    // Asks for the page of the product that `parameters` (a dictionary) name.
    void loadProductWithParameters(const Value& parameters, LoadCompletion completion = {});

    // The item id of the last load asked for; nothing before the first.
    const std::optional<std::string>& requestedItemIdentifier() const { return requestedItemIdentifier_; }
    // Whether the last load found its page; false while it runs.
    bool isProductLoaded() const { return productLoaded_; }
    int loadCount() const { return loadCount_; }

    // What the user does with the sheet's cancel button.
    void finish();
    // What the user does with the install button: installs the product the
    // catalogue named, if any.
    void install();
    // The product the catalogue named for the last load; nothing before it answers.
    const std::optional<StoreProduct>& product() const { return product_; }

    void loadView() override;
    std::shared_ptr<Button> cancelButton();
    std::shared_ptr<Label> productLabel();
    std::shared_ptr<Label> nameLabel();
    std::shared_ptr<Button> installButton();

private:
    void showProduct();
    void showInstallState();

    std::weak_ptr<StoreProductViewControllerDelegate> delegate_;
    std::optional<std::string> requestedItemIdentifier_;
    bool productLoaded_ = false;
    int loadCount_ = 0;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<Label> productLabel_;
    std::optional<StoreProduct> product_;
    std::shared_ptr<Label> nameLabel_;
    std::shared_ptr<Button> installButton_;
};

}
