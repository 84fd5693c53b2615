#include "platform/ui/application.h"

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

const void* modalAddress(const std::variant<std::shared_ptr<AlertView>, std::shared_ptr<ActionSheet>>& modal) {
    return std::visit([](const auto& held) -> const void* { return held.get(); }, modal);
}

}  // namespace

Application& Application::shared() {
    static std::once_flag hook;
    std::call_once(hook, [] { Environment::addResetHook([] { instance().reset(); }); });
    if (!instance()) instance() = std::make_unique<Application>();
    return *instance();
}

int Application::nextModalIdentifier() {
    static int next = 0;
    return ++next;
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

void Application::presentAlert(std::shared_ptr<AlertView> alert) {
    if (!alert || isPresented(alert.get())) return;
    modals_.push_back(std::move(alert));
    setNeedsDisplay();
}

void Application::presentActionSheet(std::shared_ptr<ActionSheet> sheet) {
    if (!sheet || isPresented(sheet.get())) return;
    modals_.push_back(std::move(sheet));
    setNeedsDisplay();
}

void Application::dismissModal(const void* modal) {
    std::erase_if(modals_, [modal](const Modal& held) { return modalAddress(held) == modal; });
    setNeedsDisplay();
}

bool Application::isPresented(const void* modal) const {
    for (const auto& held : modals_) {
        if (modalAddress(held) == modal) return true;
    }
    return false;
}

std::shared_ptr<AlertView> Application::frontAlert() const {
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
        if (auto alert = std::get_if<std::shared_ptr<AlertView>>(&*it)) return *alert;
    }
    return nullptr;
}

std::shared_ptr<ActionSheet> Application::frontActionSheet() const {
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
        if (auto sheet = std::get_if<std::shared_ptr<ActionSheet>>(&*it)) return *sheet;
    }
    return nullptr;
}

nlohmann::json Application::state() const {
    nlohmann::json state = {{"statusBarHidden", statusBarHidden_},
                            {"idleTimerDisabled", idleTimerDisabled_},
                            {"openedURLs", openedURLs_}};
    auto modals = nlohmann::json::array();
    for (const auto& modal : modals_) {
        modals.push_back(std::visit([](const auto& held) { return held->toJson(); }, modal));
    }
    state["modals"] = std::move(modals);
    if (!root_) return state;
    const auto& stack = root_->viewControllers();
    const auto& top = root_->topViewController();
    nlohmann::json navigation = {{"title", top.title()}, {"depth", stack.size()}};
    navigation["left"] = top.leftButton() ? nlohmann::json(top.leftButton()->title) : nlohmann::json();
    navigation["right"] = top.rightButton() ? nlohmann::json(top.rightButton()->title) : nlohmann::json();
    navigation["back"] = stack.size() > 1 && !top.leftButton() ? nlohmann::json(stack[stack.size() - 2]->title())
                                                              : nlohmann::json();
    state["navigation"] = std::move(navigation);
    auto subviews = nlohmann::json::array();
    for (const auto& view : top.subviews()) subviews.push_back(view->toJson());
    state["screen"] = {{"id", top.identifier()}, {"content", top.content()}, {"subviews", std::move(subviews)}};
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
            if (auto alert = std::get_if<std::shared_ptr<AlertView>>(&modal); alert && type == "alert" &&
                                                                              (*alert)->identifier() == id) {
                auto held = *alert;
                if (button < 0 || button >= static_cast<int>(held->buttons().size())) break;
                const auto texts = action.find("texts");
                if (texts != action.end() && texts->is_array()) {
                    auto& fields = held->textFields();
                    for (std::size_t i = 0; i < fields.size() && i < texts->size(); ++i) {
                        if ((*texts)[i].is_string()) fields[i].text = (*texts)[i].get<std::string>();
                    }
                }
                held->clickButtonAtIndex(button);
                return true;
            }
            if (auto sheet = std::get_if<std::shared_ptr<ActionSheet>>(&modal); sheet && type == "sheet" &&
                                                                                (*sheet)->identifier() == id) {
                auto held = *sheet;
                if (button < 0 || button >= static_cast<int>(held->buttons().size())) break;
                held->clickButtonAtIndex(button);
                return true;
            }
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
