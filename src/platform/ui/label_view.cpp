/*
 * Holds a label's text and styling and writes them into the view's JSON description. Every setter
 * marks the view for redrawing.
 */
#include "platform/ui/label_view.h"

#include <algorithm>

namespace platform::ui {

LabelView::LabelView(Rect frame, std::string text) : View("label", frame), text_(std::move(text)) {}

void LabelView::setText(std::string text) {
    // An unchanged text returns early, so setting the same string asks for no redraw.
    if (text_ == text) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void LabelView::setFont(double size, bool bold) {
    size_ = size;
    bold_ = bold;
    setNeedsDisplay();
}

void LabelView::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void LabelView::setColor(const Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void LabelView::setLines(int lines) {
    // A negative count is clamped to 0, which means as many lines as fit. For example,
    // setLines(-3) stores 0.
    lines_ = std::max(lines, 0);
    setNeedsDisplay();
}

void LabelView::describe(nlohmann::json& json) const {
    json["text"] = text_;
    json["size"] = size_;
    json["bold"] = bold_;
    json["align"] = alignmentName(alignment_);
    json["color"] = ui::toJson(color_);
    json["lines"] = lines_;
}

}  // namespace platform::ui
