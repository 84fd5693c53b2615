/*
 * Gives every view a process-wide number from one counter, turns its frame, visibility and anchor
 * into the JSON the browser receives (subclasses add fields through describe), and asks the
 * application to republish only when a setter actually changes a value.
 */
#include "platform/ui/view.h"

#include "platform/ui/application.h"

namespace platform::ui {

namespace {

const char* anchorName(Anchor anchor) {
    switch (anchor) {
        case Anchor::top:
            return "top";
        case Anchor::bottom:
            return "bottom";
        case Anchor::fill:
            return "fill";
    }
    // Reached only when the anchor holds a value outside the three enumerators; it then reads as
    // the default anchor.
    return "top";
}

}  // namespace

int nextObjectIdentifier() {
    // The counter is incremented before it is returned, so the first identifier is 1 and 0 is
    // never handed out.
    static int next = 0;
    return ++next;
}

View::View(std::string kind, Rect frame)
    : identifier_(nextObjectIdentifier()), kind_(std::move(kind)), frame_(frame) {}

void View::setFrame(const Rect& frame) {
    if (frame_ == frame) return;
    frame_ = frame;
    setNeedsDisplay();
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    setNeedsDisplay();
}

void View::setAnchor(Anchor anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    setNeedsDisplay();
}

nlohmann::json View::toJson() const {
    nlohmann::json json;
    json["id"] = identifier_;
    json["kind"] = kind_;
    json["frame"] = ui::toJson(frame_);
    json["hidden"] = hidden_;
    json["anchor"] = anchorName(anchor_);
    // Runs after the common keys are written, so a subclass that writes one of them in describe
    // replaces it.
    describe(json);
    return json;
}

bool View::handleEvent(const std::string& event, const nlohmann::json&, std::string& error) {
    error = "a " + kind_ + " view takes no '" + event + "' event";
    return false;
}

void View::setNeedsDisplay() {
    Application::shared().setNeedsDisplay();
}

}  // namespace platform::ui
