#include "UI/StoreProductViewController.h"

#include "Foundation/Dispatch.h"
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
    ++loadCount_;
    const int load = loadCount_;
    showProduct();
    dispatch::main([weak = std::weak_ptr<StoreProductViewController>(
                        std::static_pointer_cast<StoreProductViewController>(shared_from_this())),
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
    setView(root);
    showProduct();
}

std::shared_ptr<Button> StoreProductViewController::cancelButton()
{
    if (!cancelButton_) {
        cancelButton_ = Button::create({0, kStatusBarHeight, kButtonWidth, kBarHeight - kStatusBarHeight});
        cancelButton_->setTitle(std::string(kCancelTitle), ControlState::Normal);
        cancelButton_->setTitleColor(kTintColor, ControlState::Normal);
        cancelButton_->titleLabel()->setFont(Font::systemFont(kButtonFontSize));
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

void StoreProductViewController::showProduct()
{
    if (!productLabel_) {
        return;
    }
    if (!requestedItemIdentifier_) {
        productLabel_->setText("");
    } else if (productLoaded_) {
        productLabel_->setText("App Store id" + *requestedItemIdentifier_);
    } else {
        productLabel_->setText("App Store");
    }
}

}
