/*
 * Implements the base cell. It binds itself to one widget at a time and picks its background
 * images from the size flag and from whether the widget ends its section. It passes single taps to
 * the widget's delegate and turns its state into the row's JSON, to which each kind adds its own
 * fields through describe.
 */
#include "forms/abstract_cell_render.h"

#include "platform/ui/application.h"

// An empty icon name gives an empty image name rather than ".png".
std::string iconImage(const std::string& icon) {
    return icon.empty() ? "" : icon + ".png";
}
std::string iconImageHighlighted(const std::string& icon) {
    return icon.empty() ? "" : icon + "_on.png";
}

SMAbstractCellRender::SMAbstractCellRender(std::string kind, std::string reuseIdentifier)
    : identifier_(platform::ui::nextObjectIdentifier()),
      kind_(std::move(kind)),
      reuseIdentifier_(std::move(reuseIdentifier)) {}

SMAbstractCellRender::~SMAbstractCellRender() {
    // The widget's link is cleared only while it still points at this cell, so a widget that has
    // moved to another cell keeps that one.
    if (currentWidget_ && currentWidget_->cell() == this) currentWidget_->setCell(nullptr);
}

void SMAbstractCellRender::fillInCell(std::shared_ptr<SMWidget> widget) {
    // The old widget is detached only when it differs from the new one and is still linked here.
    // Refilling with the same widget keeps its link.
    if (currentWidget_ && currentWidget_ != widget && currentWidget_->cell() == this) {
        currentWidget_->setCell(nullptr);
    }
    currentWidget_ = std::move(widget);
    if (currentWidget_) currentWidget_->setCell(this);
    // The background is restyled because the new widget may or may not be last in its section.
    styleCellBackgroundWithSizeBig(big_);
}

void SMAbstractCellRender::refreshDisplay() {
    styleCellBackgroundWithSizeBig(big_);
    setNeedsDisplay();
}

// For example, big with a widget that is not last gives "large_mid_off.png" and
// "large_mid_on.png". With no widget the position is always "mid".
void SMAbstractCellRender::styleCellBackgroundWithSizeBig(bool big) {
    big_ = big;
    const bool last = currentWidget_ && currentWidget_->isWidgetLastInSection();
    const std::string size = big ? "large" : "small";
    const std::string position = last ? "round" : "mid";
    backgroundImage_ = size + "_" + position + "_off.png";
    selectedBackgroundImage_ = size + "_" + position + "_on.png";
}

void SMAbstractCellRender::touchesEnded(int touchCount) {
    // Only a one-finger touch on a touch-enabled widget reaches the delegate.
    if (touchCount != 1 || !currentWidget_ || !currentWidget_->isTouchEnabled()) return;
    if (auto* receiver = delegate()) receiver->widgetValueSelected(*currentWidget_);
}

bool SMAbstractCellRender::handleEvent(const std::string& event, const nlohmann::json&,
                                       std::string& error) {
    // Every kind falls back to this for events it does not handle. For example, a "switch" cell
    // sent "text" answers "a switch cell takes no 'text' event".
    error = "a " + kind_ + " cell takes no '" + event + "' event";
    return false;
}

void SMAbstractCellRender::setNeedsDisplay() const {
    platform::ui::Application::shared().setNeedsDisplay();
}

nlohmann::json SMAbstractCellRender::viewModel() const {
    nlohmann::json model = {{"cell", identifier_},
                            {"kind", kind_},
                            {"height", getHeight()},
                            {"background", backgroundImage_},
                            {"selectedBackground", selectedBackgroundImage_}};
    // Widget fields are added only when there is a widget. describe runs last, so a kind can
    // overwrite any field set here.
    if (currentWidget_) {
        model["type"] = currentWidget_->widgetType();
        model["mainLabel"] = currentWidget_->mainLabel();
        model["touchEnabled"] = currentWidget_->isTouchEnabled();
    }
    describe(model);
    return model;
}
