#pragma once

#include "UI/ViewController.h"

#include <cstddef>
#include <memory>
#include <vector>

// A plain container of screens, one of them shown at a time: the selected
// controller's view fills the container's view, and a plain bar
// kTabBarHeightPoints high lies over the bottom of it (the application hides
// it and draws its own bar in its place). Selecting another controller swaps
// the views at once.
//
// It makes no appearance calls to its controllers, neither when it comes and
// goes itself nor when the selection changes: a subclass that wants them
// forwards them itself, to the controllers it chooses.
namespace kit {

class View;

class TabBarController : public ViewController {
public:
    static constexpr double kTabBarHeightPoints = 49;
    static constexpr std::size_t kNoSelection = static_cast<std::size_t>(-1);

    static std::shared_ptr<TabBarController> create();

    std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
    // Replaces the controllers and selects the first (none when empty).
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);

    std::size_t selectedIndex() const { return selected_; }
    // An index out of range changes nothing.
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    // The bar over the bottom of the view.
    std::shared_ptr<View> tabBar();

    void loadView() override;

private:
    void showSelected(const std::shared_ptr<ViewController>& previous);

    std::shared_ptr<View> tabBar_;
    std::size_t selected_ = kNoSelection;
};

}
