#include "platform/ui/drawing_view.h"

#include "platform/ui/json_fields.h"

namespace platform::ui {

DrawingView::DrawingView(Rect frame) : View("drawing", frame) {}

void DrawingView::setNeedsDisplay() {
    recording_.clear();
    drawRect(recording_, {0, 0, frame().width, frame().height});
    if (recording_.commands() != context_.commands()) {
        std::swap(recording_, context_);
        displayListJson_ = context_.toJson();
        ++version_;
    }
    View::setNeedsDisplay();
}

void DrawingView::setTouchable(bool touchable) {
    if (touchable_ == touchable) return;
    touchable_ = touchable;
    View::setNeedsDisplay();
}

bool DrawingView::handleEvent(const std::string& event, const nlohmann::json& action,
                              std::string& error) {
    if (event != "tap") return View::handleEvent(event, action, error);
    if (!touchable_) {
        error = "this drawing takes no taps";
        return false;
    }
    const auto x = finiteNumberField(action, "x");
    const auto y = finiteNumberField(action, "y");
    if (!x || !y) {
        error = "a tap needs the numbers x and y";
        return false;
    }
    if (*x < 0 || *y < 0 || *x > frame().width || *y > frame().height) {
        error = "the tap is outside the drawing";
        return false;
    }
    tapped({*x, *y});
    return true;
}

void DrawingView::describe(nlohmann::json& json) const {
    json["displayList"] = displayListJson_;
    json["version"] = version_;
    json["touchable"] = touchable_;
}

}  // namespace platform::ui
