/*
 * Each screen on the stack points back to this controller while on it, and pushes, pops and
 * destruction set and clear that pointer. The lifecycle hooks run through transition only while
 * visible_ is set, and handOver moves visibility between two stacks.
 */
#include "platform/ui/navigation_controller.h"

#include "platform/ui/application.h"

namespace platform::ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // The root is dereferenced at once, so it must not be null.
    root->navigationController_ = this;
    stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
    // Screens may outlive the controller through shared ownership; clearing their back pointers
    // stops them from naming a destroyed controller.
    for (auto& controller : stack_) controller->navigationController_ = nullptr;
}

void NavigationController::handOver(NavigationController* leaving, NavigationController* arriving) {
    if (leaving == arriving) return;
    std::shared_ptr<ViewController> leavingScreen;
    // A hidden leaving stack has no screen on view, so it yields no disappear hooks; an arriving
    // stack that is already visible gets no appear hooks again.
    if (leaving && leaving->visible_) leavingScreen = leaving->stack_.back();
    std::shared_ptr<ViewController> arrivingScreen;
    if (arriving && !arriving->visible_) arrivingScreen = arriving->stack_.back();
    if (leaving) leaving->visible_ = false;
    // The flags change before the hooks run, so a hook calling isVisible sees the new state.
    if (arriving) arriving->visible_ = true;
    transition(leavingScreen, arrivingScreen);
    Application::shared().setNeedsDisplay();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& leaving,
                                      const std::shared_ptr<ViewController>& arriving) {
    if (leaving) leaving->viewWillDisappear();
    if (arriving) {
        // The view is loaded before viewWillAppear, so that hook can use it.
        arriving->loadViewIfNeeded();
        arriving->viewWillAppear();
    }
    if (leaving) leaving->viewDidDisappear();
    if (arriving) arriving->viewDidAppear();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool) {
    if (!controller) return;
    controller->navigationController_ = this;
    auto leaving = stack_.back();
    stack_.push_back(controller);
    if (visible_) transition(leaving, controller);
    Application::shared().setNeedsDisplay();
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool) {
    if (stack_.size() < 2) return nullptr;
    auto leaving = stack_.back();
    stack_.pop_back();
    if (visible_) transition(leaving, stack_.back());
    // The back pointer is cleared only after the hooks, so the leaving screen can still reach its
    // controller while disappearing.
    leaving->navigationController_ = nullptr;
    Application::shared().setNeedsDisplay();
    return leaving;
}

void NavigationController::popToRootViewControllerAnimated(bool) {
    if (stack_.size() < 2) return;
    auto leaving = stack_.back();
    // Only the top screen gets disappear hooks, since the ones under it were never on view; all
    // removed screens keep living in `removed` until their pointers are cleared.
    std::vector<std::shared_ptr<ViewController>> removed(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    if (visible_) transition(leaving, stack_.back());
    for (auto& controller : removed) controller->navigationController_ = nullptr;
    Application::shared().setNeedsDisplay();
}

}  // namespace platform::ui
