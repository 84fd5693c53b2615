/*
 * Draws the view as a single rectangle of its colour, asking for a first drawing once it is built.
 */
#include "dashboard/filled_panel_view.h"

SMFilledPanelView::SMFilledPanelView(platform::ui::Rect frame, platform::ui::Color color)
    : DrawingView(frame), color_(color) {
    setNeedsDisplay();
}

void SMFilledPanelView::drawRect(platform::ui::GraphicsContext& context,
                                 const platform::ui::Rect& bounds) {
    context.setFillColor(color_);
    context.fillRect(bounds);
}
