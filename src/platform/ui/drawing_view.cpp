/*
 * Records the subclass's `drawRect` into a spare display list and, when it differs from the shown
 * one, swaps the two. It then rebuilds the JSON text only for operations from the first change
 * onwards, and moves the version on. Text strings are collected separately so that a changed label
 * alone rewrites no operation. Taps are checked against touchability and the view's bounds before
 * reaching `tapped`. `describe` writes the cached operation texts, the strings, the version and
 * the touchable flag.
 */
#include "platform/ui/drawing_view.h"

#include "platform/ui/json_fields.h"
#include "platform/ui/state_feed.h"

namespace platform::ui {

namespace {

bool sameApartFromText(const DrawCommand& a, const DrawCommand& b) {
    // Two text commands that differ only in their string count as equal, because the string
    // travels in `texts_` and not in the operation. The check copies `b` with `a`'s text and
    // compares the whole command.
    if (a.kind != DrawCommand::Kind::text || b.kind != DrawCommand::Kind::text) return a == b;
    if (a.text == b.text) return a == b;
    auto withoutText = b;
    withoutText.text = a.text;
    return a == withoutText;
}

// A text operation with its string replaced by the index of the string in the view's texts.
std::string operationText(const DrawCommand& command, std::size_t textIndex) {
    auto json = toJson(command);
    if (command.kind == DrawCommand::Kind::text) {
        json.erase("text");
        // The string is replaced by its index, so the operation's JSON stays the same when only
        // the string changes.
        json["textIndex"] = textIndex;
    }
    return dumpJson(json);
}

}  // namespace

DrawingView::DrawingView(Rect frame) : View("drawing", frame) {}

void DrawingView::setNeedsDisplay() {
    recording_.clear();
    // The bounds start at 0,0 and have the view's size, independent of the frame's position.
    drawRect(recording_, {0, 0, frame().width, frame().height});
    // An identical list leaves texts, operation texts and version untouched.
    if (recording_.commands() != context_.commands()) {
        // After the swap, `recording_` holds the previous list for comparison, and its memory is
        // reused by the next redraw.
        std::swap(recording_, context_);
        const auto& previous = recording_.commands();
        const auto& current = context_.commands();
        // Resizing keeps the cached texts of leading operations, which are reused while they stay
        // the same.
        operationTexts_.resize(current.size());
        texts_.clear();
        // Text operations are numbered in order, so a kept operation keeps its index only while
        // every one before it is kept too.
        bool sameSoFar = true;
        for (std::size_t i = 0; i < current.size(); ++i) {
            const auto textIndex = texts_.size();
            if (current[i].kind == DrawCommand::Kind::text) texts_.push_back(current[i].text);
            // Example: previous [rect, text "3", line] and current [rect, text "4", circle].
            // Operations 0 and 1 keep their texts, with "4" taken into `texts_`, and operation 2
            // is rewritten. Once one operation differs, every later one is rewritten too.
            sameSoFar = sameSoFar && i < previous.size() && sameApartFromText(previous[i], current[i]);
            if (!sameSoFar) operationTexts_[i] = operationText(current[i], textIndex);
        }
        ++version_;
    }
    // The view is marked for display even when the list did not change.
    View::setNeedsDisplay();
}

void DrawingView::setTouchable(bool touchable) {
    if (touchable_ == touchable) return;
    touchable_ = touchable;
    // Only the flag changed, so this skips re-recording the drawing.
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
    // The edges count as inside: on a 100-point-wide view, x = 100 is accepted and 100.5 is
    // refused.
    if (*x < 0 || *y < 0 || *x > frame().width || *y > frame().height) {
        error = "the tap is outside the drawing";
        return false;
    }
    tapped({*x, *y});
    return true;
}

void DrawingView::describe(nlohmann::json& json) const {
    auto list = nlohmann::json::array();
    // Filling the underlying array directly lets it be reserved once and take the cached strings
    // as JSON strings.
    auto& texts = list.get_ref<nlohmann::json::array_t&>();
    texts.reserve(operationTexts_.size());
    for (const auto& text : operationTexts_) texts.emplace_back(text);
    json["displayList"] = std::move(list);
    json["texts"] = texts_;
    json["version"] = version_;
    json["touchable"] = touchable_;
}

}  // namespace platform::ui
