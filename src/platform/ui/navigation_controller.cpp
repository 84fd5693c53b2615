#include "platform/ui/navigation_controller.h"

#include "platform/ui/application.h"

namespace platform::ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    root->navigationController_ = this;
    stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
    for (auto& controller : stack_) controller->navigationController_ = nullptr;
}

void NavigationController::appear() {
    if (visible_) return;
    visible_ = true;
    transition(nullptr, stack_.back());
}

void NavigationController::transition(const std::shared_ptr<ViewController>& leaving,
                                      const std::shared_ptr<ViewController>& arriving) {
    if (!visible_) return;
    if (leaving) leaving->viewWillDisappear();
    if (arriving) {
        arriving->loadViewIfNeeded();
        arriving->viewWillAppear();
    }
    if (leaving) leaving->viewDidDisappear();
    if (arriving) arriving->viewDidAppear();
    Application::shared().setNeedsDisplay();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool) {
    if (!controller) return;
    controller->navigationController_ = this;
    auto leaving = stack_.back();
    stack_.push_back(controller);
    transition(leaving, controller);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool) {
    if (stack_.size() < 2) return nullptr;
    auto leaving = stack_.back();
    stack_.pop_back();
    transition(leaving, stack_.back());
    leaving->navigationController_ = nullptr;
    return leaving;
}

void NavigationController::popToRootViewControllerAnimated(bool) {
    if (stack_.size() < 2) return;
    auto leaving = stack_.back();
    std::vector<std::shared_ptr<ViewController>> removed(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    transition(leaving, stack_.back());
    for (auto& controller : removed) controller->navigationController_ = nullptr;
}

}  // namespace platform::ui
