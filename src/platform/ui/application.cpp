/*
 * Keeps the application's single instance and all of its screen state: a root stack, presented
 * stacks in front-to-last order, modals, status-bar settings and handed-out URLs. State changes
 * call `setNeedsDisplay`, which batches them into one listener call per run-loop task. `state`
 * writes all of this as JSON. `handleAction` routes a browser action to a modal, the front stack's
 * navigation bar, its top screen, or a view on that screen, refusing actions that no longer fit
 * what is shown.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <mutex>

#include "platform/environment.h"
#include "platform/log.h"
#include "platform/ui/json_fields.h"

namespace platform::ui {

namespace {

// Owns the single instance. A reset hook empties it, and the posted display task reads it anew, so
// neither depends on a particular Application object.
std::unique_ptr<Application>& instance() {
    static std::unique_ptr<Application> application;
    return application;
}

}  // namespace

Application& Application::shared() {
    static std::once_flag hook;
    // The reset hook is registered once per process. After a reset empties the instance, the next
    // call here builds a fresh one.
    std::call_once(hook, [] { Environment::addResetHook([] { instance().reset(); }); });
    if (!instance()) instance() = std::make_unique<Application>();
    return *instance();
}

void Application::setRootNavigationController(std::shared_ptr<NavigationController> navigation) {
    // `previous` is null on the first call.
    auto previous = std::move(root_);
    root_ = std::move(navigation);
    // While presented stacks cover the window, the new root's screen is not handed over into view;
    // only the redraw follows.
    if (presented_.empty()) NavigationController::handOver(previous.get(), root_.get());
    setNeedsDisplay();
}

void Application::presentNavigationController(std::shared_ptr<NavigationController> navigation) {
    // A null stack, the root itself, or a stack already presented is ignored.
    if (!navigation || navigation == root_ ||
        std::find(presented_.begin(), presented_.end(), navigation) != presented_.end()) {
        return;
    }
    // Read before the push, so this is the screen that used to be in front.
    auto* covered = frontNavigationController();
    presented_.push_back(std::move(navigation));
    NavigationController::handOver(covered, presented_.back().get());
}

void Application::dismissNavigationController(const NavigationController* navigation) {
    const auto found =
        std::find_if(presented_.begin(), presented_.end(),
                     [navigation](const auto& held) { return held.get() == navigation; });
    if (found == presented_.end()) return;
    // Kept alive until their screens have run their disappear hooks.
    const std::vector<std::shared_ptr<NavigationController>> leaving(found, presented_.end());
    presented_.erase(found, presented_.end());
    NavigationController::handOver(leaving.back().get(), frontNavigationController());
}

NavigationController* Application::frontNavigationController() const {
    return presented_.empty() ? root_.get() : presented_.back().get();
}

void Application::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    setNeedsDisplay();
}

void Application::setStatusBarMessage(std::string message) {
    // An unchanged message causes no redraw; the other setters redraw on every call.
    if (message == statusBarMessage_) return;
    statusBarMessage_ = std::move(message);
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
    // Example: the 17th URL pushes out the first one, leaving 16 URLs while the count reads 17.
    if (openedURLs_.size() > kOpenedURLsKept) openedURLs_.pop_front();
    ++openedURLCount_;
    setNeedsDisplay();
    return true;
}

void Application::presentModal(std::shared_ptr<ModalView> modal) {
    // A null modal or one already shown is ignored, so a modal appears at most once.
    if (!modal || isPresented(modal.get())) return;
    modals_.push_back(std::move(modal));
    setNeedsDisplay();
}

void Application::dismissModal(const ModalView* modal) {
    // An unknown pointer removes nothing, but it still asks for a redraw.
    std::erase_if(modals_, [modal](const auto& held) { return held.get() == modal; });
    setNeedsDisplay();
}

bool Application::isPresented(const ModalView* modal) const {
    return std::any_of(modals_.begin(), modals_.end(),
                       [modal](const auto& held) { return held.get() == modal; });
}

template <typename T>
static std::shared_ptr<T> frontmost(const std::vector<std::shared_ptr<ModalView>>& modals) {
    // Later modals are in front, so the search runs from the back and returns the newest modal of
    // type T, or null if there is none.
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

namespace {

bool offersBack(const NavigationController& navigation) {
    const auto& top = navigation.topViewController();
    // A back button is offered only above the first screen, and only when the top screen has no
    // left button of its own and does not hide its back button.
    return navigation.viewControllers().size() > 1 && !top.leftButton() && !top.hidesBackButton();
}

// The navigation bar and the top screen of one stack, written into `layer`.
void describeLayer(const NavigationController& navigation, nlohmann::json& layer) {
    const auto& stack = navigation.viewControllers();
    const auto& top = navigation.topViewController();
    // `depth` is the number of screens on the stack.
    nlohmann::json bar = {{"title", top.title()}, {"depth", stack.size()}};
    bar["left"] = top.leftButton() ? nlohmann::json(top.leftButton()->title) : nlohmann::json();
    bar["right"] = top.rightButton() ? nlohmann::json(top.rightButton()->title) : nlohmann::json();
    // The index `size - 2` is safe here because `offersBack` required more than one screen; it
    // names the screen just below the top.
    bar["back"] = offersBack(navigation) ? nlohmann::json(stack[stack.size() - 2]->title())
                                         : nlohmann::json();
    layer["navigation"] = std::move(bar);
    auto subviews = nlohmann::json::array();
    for (const auto& view : top.subviews()) subviews.push_back(view->toJson());
    layer["screen"] = {
        {"id", top.identifier()}, {"content", top.content()}, {"subviews", std::move(subviews)}};
}

}  // namespace

nlohmann::json Application::state() const {
    nlohmann::json state = {{"statusBarHidden", statusBarHidden_},
                            {"idleTimerDisabled", idleTimerDisabled_},
                            {"statusBarMessage", statusBarMessage_},
                            {"openedURLs", {{"count", openedURLCount_}, {"urls", openedURLs_}}}};
    const auto* front = frontNavigationController();
    // Without any stack, the orientation is portrait.
    state["orientation"] =
        front && front->topViewController().prefersLandscape() ? "landscape" : "portrait";
    // The root's bar and screen go into the top level of the state. Each presented stack becomes
    // its own object in `presented`, in presentation order.
    if (root_) describeLayer(*root_, state);
    auto presented = nlohmann::json::array();
    for (const auto& navigation : presented_) {
        nlohmann::json layer = nlohmann::json::object();
        describeLayer(*navigation, layer);
        presented.push_back(std::move(layer));
    }
    state["presented"] = std::move(presented);
    auto modals = nlohmann::json::array();
    for (const auto& modal : modals_) modals.push_back(modal->toJson());
    state["modals"] = std::move(modals);
    return state;
}

bool Application::handleAction(const nlohmann::json& action, std::string& error) {
    if (!action.is_object()) {
        error = "an action is a JSON object";
        return false;
    }
    const auto type = fieldOr<std::string>(action, "type", "");
    // Modal actions are checked before the front stack, so a modal can be answered even when no
    // stack is shown.
    if (type == "alert" || type == "sheet") return handleModalAction(type, action, error);
    auto* front = frontNavigationController();
    if (!front) {
        error = "no screen is shown";
        return false;
    }
    // While an alert or sheet is in front, the screen behind it takes no touches.
    if (!modals_.empty()) {
        error = "an alert is in front of the screen";
        return false;
    }
    // The action may pop or dismiss this very screen; it stays alive until the action is done.
    const auto screen = front->topViewController().shared_from_this();
    // A missing `screen` field, or one naming an older screen, fails this comparison and the
    // action is refused.
    if (field<int>(action, "screen") != screen->identifier()) {
        error = "the action is for a screen that is no longer shown";
        return false;
    }
    if (type == "nav") return handleNavigationAction(*front, action, error);
    if (type == "screen") return screen->handleAction(action, error);
    if (type == "view") return handleViewEvent(*screen, action, error);
    error = "unknown action type '" + type + "'";
    return false;
}

bool Application::handleModalAction(const std::string& type, const nlohmann::json& action,
                                    std::string& error) {
    // A missing `button` becomes -1, which the range check below refuses.
    const auto id = field<int>(action, "id");
    const int button = fieldOr<int>(action, "button", -1);
    for (const auto& modal : modals_) {
        if (modal->identifier() != id) continue;
        auto alert = std::dynamic_pointer_cast<AlertView>(modal);
        // The action's kind must match the modal's class: an "alert" action naming a sheet, or a
        // "sheet" action naming an alert, breaks out to the error.
        if ((type == "alert") != (alert != nullptr)) break;
        if (button < 0 || button >= static_cast<int>(modal->buttons().size())) break;
        const auto texts = action.find("texts");
        if (alert && texts != action.end() && texts->is_array()) {
            auto& fields = alert->textFields();
            // Texts are copied by position up to the shorter of the two lists. A non-string entry
            // leaves its field's text as it was.
            for (std::size_t i = 0; i < fields.size() && i < texts->size(); ++i) {
                if ((*texts)[i].is_string()) fields[i].text = (*texts)[i].get<std::string>();
            }
        }
        // Pressing dismisses the modal, which drops the application's reference to it.
        auto held = modal;
        held->clickButtonAtIndex(button);
        return true;
    }
    error = "no such " + type + " button";
    return false;
}

bool Application::handleNavigationAction(NavigationController& navigation,
                                         const nlohmann::json& action, std::string& error) {
    const auto& top = navigation.topViewController();
    const auto button = fieldOr<std::string>(action, "button", "");
    // "back" without an offered back button falls through to the left/right choice below and is
    // refused there.
    if (button == "back" && offersBack(navigation)) {
        navigation.popViewControllerAnimated();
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

bool Application::handleViewEvent(const ViewController& screen, const nlohmann::json& action,
                                  std::string& error) {
    // A missing `view` field gives a null view, which is refused just like an unknown identifier.
    const auto id = field<int>(action, "view");
    // Held while the event runs: the view's owner may take it away in its callback.
    const auto view = id ? screen.viewWithIdentifier(*id) : nullptr;
    if (!view) {
        error = "no such view on this screen";
        return false;
    }
    if (view->hidden()) {
        error = "the view is hidden";
        return false;
    }
    // A missing `event` field is passed on as the empty string.
    return view->handleEvent(fieldOr<std::string>(action, "event", ""), action, error);
}

void Application::setNeedsDisplay() {
    // Without a listener nothing is posted and the flag stays false, so setting a listener later
    // still schedules a call.
    if (!displayListener_ || *displayPending_) return;
    *displayPending_ = true;
    // The weak reference lets a task that outlives a reset find its flag gone and do nothing.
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
    // Setting a listener always schedules one call, so a new listener sees the current state.
    setNeedsDisplay();
}

}  // namespace platform::ui
