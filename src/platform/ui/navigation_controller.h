#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view_controller.h"

namespace platform::ui {

// A stack of screens; the top one is shown. It owns the screens on it. Pushing and popping run
// the lifecycle hooks: the leaving screen's viewWillDisappear, the arriving screen's view load and
// viewWillAppear, then viewDidDisappear and viewDidAppear. A stack always keeps its root: popping
// the last screen is refused. Only a stack on view (the window's root, or the presented one in
// front) runs the hooks; a covered one runs them when it comes back to the front. Main thread only.
class NavigationController {
  public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController();
    NavigationController(const NavigationController&) = delete;
    NavigationController& operator=(const NavigationController&) = delete;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated = true);
    // Returns the popped screen, or none when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated = true);
    void popToRootViewControllerAnimated(bool animated = true);

    ViewController& topViewController() const { return *stack_.back(); }
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }

    bool isVisible() const { return visible_; }
    // The top screen of `leaving` goes from view and that of `arriving` comes into view, with the
    // hooks in the order of a push. Either may be none.
    static void handOver(NavigationController* leaving, NavigationController* arriving);

  private:
    static void transition(const std::shared_ptr<ViewController>& leaving,
                           const std::shared_ptr<ViewController>& arriving);
    std::vector<std::shared_ptr<ViewController>> stack_;
    bool visible_ = false;
};

}  // namespace platform::ui
