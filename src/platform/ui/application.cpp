#include "platform/ui/application.h"

#include <algorithm>
#include <mutex>

#include "platform/environment.h"
#include "platform/log.h"
#include "platform/ui/json_fields.h"

namespace platform::ui {

namespace {

std::unique_ptr<Application>& instance() {
    static std::unique_ptr<Application> application;
    return application;
}

}  // namespace

Application& Application::shared() {
    static std::once_flag hook;
    std::call_once(hook, [] { Environment::addResetHook([] { instance().reset(); }); });
    if (!instance()) instance() = std::make_unique<Application>();
    return *instance();
}

void Application::setRootNavigationController(std::shared_ptr<NavigationController> navigation) {
    root_ = std::move(navigation);
    if (root_) root_->appear();
    setNeedsDisplay();
}

void Application::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    setNeedsDisplay();
}

void Application::setIdleTimerDisabled(bool disabled) {
    idleTimerDisabled_ = disabled;
    setNeedsDisplay();
}

bool Application::openURL(const std::string& url) {
    // The browser opens what it is given; other schemes (javascript:, file:) must not reach it.
    const bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ||
                         url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        log("openURL refused: " + url);
        return false;
    }
    openedURLs_.push_back(url);
    setNeedsDisplay();
    return true;
}

void Application::presentModal(std::shared_ptr<ModalView> modal) {
    if (!modal || isPresented(modal.get())) return;
    modals_.push_back(std::move(modal));
    setNeedsDisplay();
}

void Application::dismissModal(const ModalView* modal) {
    std::erase_if(modals_, [modal](const auto& held) { return held.get() == modal; });
    setNeedsDisplay();
}

bool Application::isPresented(const ModalView* modal) const {
    return std::any_of(modals_.begin(), modals_.end(),
                       [modal](const auto& held) { return held.get() == modal; });
}

template <typename T>
static std::shared_ptr<T> frontmost(const std::vector<std::shared_ptr<ModalView>>& modals) {
    for (auto it = modals.rbegin(); it != modals.rend(); ++it) {
        if (auto found = std::dynamic_pointer_cast<T>(*it)) return found;
    }
    return nullptr;
}

std::shared_ptr<AlertView> Application::frontAlert() const {
    return frontmost<AlertView>(modals_);
}

std::shared_ptr<ActionSheet> Application::frontActionSheet() const {
    return frontmost<ActionSheet>(modals_);
}

nlohmann::json Application::state() const {
    nlohmann::json state = {{"statusBarHidden", statusBarHidden_},
                            {"idleTimerDisabled", idleTimerDisabled_},
                            {"openedURLs", openedURLs_}};
    auto modals = nlohmann::json::array();
    for (const auto& modal : modals_) modals.push_back(modal->toJson());
    state["modals"] = std::move(modals);
    if (!root_) return state;
    const auto& stack = root_->viewControllers();
    const auto& top = root_->topViewController();
    nlohmann::json navigation = {{"title", top.title()}, {"depth", stack.size()}};
    navigation["left"] =
        top.leftButton() ? nlohmann::json(top.leftButton()->title) : nlohmann::json();
    navigation["right"] =
        top.rightButton() ? nlohmann::json(top.rightButton()->title) : nlohmann::json();
    navigation["back"] = stack.size() > 1 && !top.leftButton()
                             ? nlohmann::json(stack[stack.size() - 2]->title())
                             : nlohmann::json();
    state["navigation"] = std::move(navigation);
    auto subviews = nlohmann::json::array();
    for (const auto& view : top.subviews()) subviews.push_back(view->toJson());
    state["screen"] = {
        {"id", top.identifier()}, {"content", top.content()}, {"subviews", std::move(subviews)}};
    return state;
}

bool Application::handleAction(const nlohmann::json& action, std::string& error) {
    if (!action.is_object()) {
        error = "an action is a JSON object";
        return false;
    }
    const auto type = fieldOr<std::string>(action, "type", "");
    if (type == "alert" || type == "sheet") {
        const int id = fieldOr<int>(action, "id", -1);
        const int button = fieldOr<int>(action, "button", -1);
        for (const auto& modal : modals_) {
            if (modal->identifier() != id) continue;
            auto alert = std::dynamic_pointer_cast<AlertView>(modal);
            if ((type == "alert") != (alert != nullptr)) break;
            if (button < 0 || button >= static_cast<int>(modal->buttons().size())) break;
            const auto texts = action.find("texts");
            if (alert && texts != action.end() && texts->is_array()) {
                auto& fields = alert->textFields();
                for (std::size_t i = 0; i < fields.size() && i < texts->size(); ++i) {
                    if ((*texts)[i].is_string()) fields[i].text = (*texts)[i].get<std::string>();
                }
            }
            auto held = modal;
            held->clickButtonAtIndex(button);
            return true;
        }
        error = "no such " + type + " button";
        return false;
    }
    if (!root_) {
        error = "no screen is shown";
        return false;
    }
    // While an alert or sheet is in front, the screen behind it takes no touches.
    if (!modals_.empty()) {
        error = "an alert is in front of the screen";
        return false;
    }
    auto& top = root_->topViewController();
    if (fieldOr<int>(action, "screen", -1) != top.identifier()) {
        error = "the action is for a screen that is no longer shown";
        return false;
    }
    if (type == "nav") {
        const auto button = fieldOr<std::string>(action, "button", "");
        if (button == "back" && root_->viewControllers().size() > 1 && !top.leftButton()) {
            root_->popViewControllerAnimated();
            return true;
        }
        const std::optional<BarButtonItem>* item = button == "left"    ? &top.leftButton()
                                                   : button == "right" ? &top.rightButton()
                                                                       : nullptr;
        if (!item || !*item) {
            error = "no such navigation button";
            return false;
        }
        // The action may pop this very screen, so it runs from a copy.
        auto run = (*item)->action;
        if (run) run();
        return true;
    }
    if (type == "screen") return top.handleAction(action, error);
    error = "unknown action type '" + type + "'";
    return false;
}

void Application::setNeedsDisplay() {
    if (!displayListener_ || *displayPending_) return;
    *displayPending_ = true;
    std::weak_ptr<bool> pending = displayPending_;
    env().runLoop->post([pending] {
        auto flag = pending.lock();
        if (!flag) return;
        *flag = false;
        if (auto& application = instance(); application && application->displayListener_) {
            application->displayListener_();
        }
    });
}

void Application::setDisplayListener(std::function<void()> listener) {
    displayListener_ = std::move(listener);
    setNeedsDisplay();
}

}  // namespace platform::ui
