#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"

namespace platform::ui {

// A view that draws itself: each redraw (`setNeedsDisplay`) records `drawRect` into a fresh
// display list, which is part of the view's JSON. `version` moves on only when the new list
// differs from the one before, so the page repaints its canvas only then; a redraw that records
// the same list costs the page nothing. A touchable view takes taps at a point of the view.
// Main thread only.
class DrawingView : public View {
  public:
    explicit DrawingView(Rect frame);

    void setNeedsDisplay() override;
    const GraphicsContext& displayList() const { return context_; }
    // 0 before anything was drawn.
    std::uint64_t version() const { return version_; }

    bool touchable() const { return touchable_; }
    void setTouchable(bool touchable);

    // "tap" with `x` and `y` inside the view, only while touchable.
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    virtual void drawRect(GraphicsContext& context, const Rect& bounds) = 0;
    // A tap at `point`, in points of the view.
    virtual void tapped(Point) {}
    void describe(nlohmann::json& json) const override;

  private:
    GraphicsContext context_;
    // The list being recorded; kept between redraws so that its memory is reused.
    GraphicsContext recording_;
    // Each operation as JSON text, written again only when the operation changed, so that a
    // published state copies strings rather than trees. The strings a text operation draws are
    // kept apart in `texts_` (the operation names its index), so that a redraw whose numbers
    // changed sends the new numbers alone. The page parses the operations.
    std::vector<std::string> operationTexts_;
    std::vector<std::string> texts_;
    std::uint64_t version_ = 0;
    bool touchable_ = false;
};

}  // namespace platform::ui
