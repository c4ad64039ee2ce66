/*
 * Backs a product sheet that loads no real store page. loadProductWithParameters records the
 * requested item id, clears the shown product and starts two answers: the catalogue lookup that
 * fills product_, and a main-queue step that sets productLoaded_ from whether the id is all digits
 * and then calls the completion. Both answers carry the load's number and are dropped once a later
 * load has begun. The views are built lazily by their getters and refreshed only through
 * showProduct and showInstallState, which skip any view not yet made, so a load may come before or
 * after loadView.
 */
#include "UI/StoreProductViewController.h"

#include "Foundation/Dispatch.h"
#include "UI/Application.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

constexpr Color kBarColor = Color::rgb(247, 247, 247);
constexpr Color kTintColor = Color::rgb(0, 122, 255);
constexpr double kStatusBarHeight = 20;
constexpr double kButtonWidth = 60;
constexpr double kButtonFontSize = 16;
constexpr double kProductFontSize = 15;
constexpr double kProductLabelHeight = 40;
constexpr double kNameFontSize = 20;
constexpr double kNameLabelHeight = 30;
constexpr double kInstallButtonWidth = 120;
constexpr double kInstallButtonHeight = 36;
constexpr double kInstallButtonGap = 12;
constexpr double kInstallFontSize = 16;
constexpr Color kInstalledColor = Color::rgb(142, 142, 147);

// True only for a non-empty run of decimal digits, so "123" passes while "" and "12a" fail. Each
// char goes through unsigned char because std::isdigit is undefined for negative values other than
// EOF.
bool isItemIdentifier(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}

std::shared_ptr<StoreProductViewController> StoreProductViewController::create()
{
    return std::make_shared<StoreProductViewController>();
}

void StoreProductViewController::loadProductWithParameters(const Value& parameters, LoadCompletion completion)
{
    const std::string itemIdentifier = parameters[kParameterITunesItemIdentifier].stringValue();
    requestedItemIdentifier_ = itemIdentifier;
    productLoaded_ = false;
    // Each load gets a new number; the answers below compare it with loadCount_, so an answer to
    // an earlier load changes nothing.
    ++loadCount_;
    const int load = loadCount_;
    // Clearing the product first empties the name and hides the install button until the catalogue
    // answers for this id.
    product_.reset();
    showProduct();
    // The callbacks hold the sheet weakly, so a pending answer neither keeps a dismissed sheet
    // alive nor touches a destroyed one.
    const std::weak_ptr<StoreProductViewController> weakSheet =
        std::static_pointer_cast<StoreProductViewController>(shared_from_this());
    AppStore::shared().lookUp(itemIdentifier, [weakSheet, load](std::optional<StoreProduct> product) {
        const auto sheet = weakSheet.lock();
        if (sheet && sheet->loadCount_ == load) {
            sheet->product_ = std::move(product);
            sheet->showProduct();
        }
    });
    // The completion runs even when the sheet is gone or a later load has begun; only the sheet's
    // own state is guarded by the load number.
    dispatch::main([weak = weakSheet,
                    load, found = isItemIdentifier(itemIdentifier), completion = std::move(completion)] {
        const auto sheet = weak.lock();
        if (sheet && sheet->loadCount_ == load) {
            sheet->productLoaded_ = found;
            sheet->showProduct();
        }
        if (completion) {
            completion(found);
        }
    });
}

void StoreProductViewController::finish()
{
    if (const auto listener = delegate()) {
        listener->productViewControllerDidFinish(*this);
    }
}

void StoreProductViewController::install()
{
    // Without a catalogue product nothing is installed, but the refresh still runs so the button
    // matches the current product.
    if (product_) {
        Application::shared().installApplication(product_->urlScheme);
    }
    // Re-reading canOpenURL after installing turns the button into its disabled, installed look.
    showInstallState();
}

void StoreProductViewController::loadView()
{
    const Rect bounds = Screen::main().bounds();
    auto root = View::create(bounds);
    root->setBackgroundColor(Color::white());

    auto bar = View::create({0, 0, bounds.width(), kBarHeight});
    bar->setBackgroundColor(kBarColor);
    bar->addSubview(cancelButton());
    root->addSubview(bar);
    root->addSubview(productLabel());
    root->addSubview(nameLabel());
    root->addSubview(installButton());
    setView(root);
    // Shows whatever state a load set before the view existed.
    showProduct();
}

std::shared_ptr<Button> StoreProductViewController::cancelButton()
{
    if (!cancelButton_) {
        // Sits under the status bar strip: y is 20 and the height is 64 - 20 = 44 points.
        cancelButton_ = Button::create({0, kStatusBarHeight, kButtonWidth, kBarHeight - kStatusBarHeight});
        cancelButton_->setTitle(std::string(kCancelTitle), ControlState::Normal);
        cancelButton_->setTitleColor(kTintColor, ControlState::Normal);
        cancelButton_->titleLabel()->setFont(Font::systemFont(kButtonFontSize));
        // shared_from_this needs the sheet to be owned by a shared_ptr, as create() makes it.
        cancelButton_->addTarget(std::static_pointer_cast<StoreProductViewController>(shared_from_this()), "finish",
                                 &StoreProductViewController::finish, ControlEvents::TouchUpInside);
    }
    return cancelButton_;
}

std::shared_ptr<Label> StoreProductViewController::productLabel()
{
    if (!productLabel_) {
        const double width = Screen::main().bounds().width();
        productLabel_ = Label::create({0, kBarHeight, width, kProductLabelHeight});
        productLabel_->setFont(Font::systemFont(kProductFontSize));
        productLabel_->setTextAlignment(TextAlignment::Center);
    }
    return productLabel_;
}

std::shared_ptr<Label> StoreProductViewController::nameLabel()
{
    if (!nameLabel_) {
        const double width = Screen::main().bounds().width();
        nameLabel_ = Label::create({0, kBarHeight + kProductLabelHeight, width, kNameLabelHeight});
        nameLabel_->setFont(Font::boldSystemFont(kNameFontSize));
        nameLabel_->setTextAlignment(TextAlignment::Center);
    }
    return nameLabel_;
}

std::shared_ptr<Button> StoreProductViewController::installButton()
{
    if (!installButton_) {
        const double width = Screen::main().bounds().width();
        const double top = kBarHeight + kProductLabelHeight + kNameLabelHeight + kInstallButtonGap;
        // Centred across the screen: on a width of 320 the x is (320 - 120) / 2 = 100, and the top
        // is 64 + 40 + 30 + 12 = 146.
        installButton_ = Button::create(
            {(width - kInstallButtonWidth) / 2, top, kInstallButtonWidth, kInstallButtonHeight});
        installButton_->setTitleColor(Color::white(), ControlState::Normal);
        installButton_->titleLabel()->setFont(Font::boldSystemFont(kInstallFontSize));
        // Half the height rounds the short ends fully.
        installButton_->setCornerRadius(kInstallButtonHeight / 2);
        installButton_->addTarget(std::static_pointer_cast<StoreProductViewController>(shared_from_this()), "install",
                                  &StoreProductViewController::install, ControlEvents::TouchUpInside);
        // Stays hidden until showInstallState finds a catalogue product.
        installButton_->setHidden(true);
    }
    return installButton_;
}

void StoreProductViewController::showInstallState()
{
    // Before the button is made there is nothing to update; loadView calls showProduct once it
    // exists.
    if (!installButton_) {
        return;
    }
    installButton_->setHidden(!product_);
    if (!product_) {
        return;
    }
    const bool installed = Application::shared().canOpenURL(product_->urlScheme + "://");
    installButton_->setTitle(std::string(installed ? kInstalledTitle : kInstallTitle), ControlState::Normal);
    installButton_->setBackgroundColor(installed ? kInstalledColor : kTintColor);
    installButton_->setEnabled(!installed);
}

void StoreProductViewController::showProduct()
{
    if (nameLabel_) {
        nameLabel_->setText(product_ ? product_->name : "");
    }
    showInstallState();
    if (!productLabel_) {
        return;
    }
    // The product label has three states: empty before any load, the requested id once the last
    // load succeeded, and a plain store title while the load runs or after it failed.
    if (!requestedItemIdentifier_) {
        productLabel_->setText("");
    } else if (productLoaded_) {
        productLabel_->setText("App Store id" + *requestedItemIdentifier_);
    } else {
        productLabel_->setText("App Store");
    }
}

}
