#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/geometry.h"

namespace platform::ui {

// A number no other screen, view, cell, alert or sheet of this process has; the browser names
// them by it.
int nextObjectIdentifier();

// Where a view stays when the page is taller than the 480-point screen: measured from the top
// (the default), kept at its distance to the bottom edge (a tab bar), or stretched by the extra
// height.
enum class Anchor { top, bottom, fill };

// Something shown on the screen outside the table rows: a picker with its toolbar, the help
// panel, a button, a custom-drawn panel, a chart or a map. A view describes itself as JSON for the
// browser; `frame` is where it should end up, and the browser animates moves. The browser keys its
// elements by `identifier`, which stays the same for the view's life. Events the user makes on the
// view come back through `handleEvent`. Main thread only.
class View {
  public:
    explicit View(std::string kind, Rect frame = {});
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    int identifier() const { return identifier_; }
    const std::string& kind() const { return kind_; }
    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame);
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);
    Anchor anchor() const { return anchor_; }
    void setAnchor(Anchor anchor);

    // {"id", "kind", "frame", "hidden", "anchor"} plus what the kind adds in `describe`.
    nlohmann::json toJson() const;

    // An event of the browser for this view ("press", "tap", "select", …) with the action that
    // carried it. Returns false with the reason when the kind takes no such event or its fields do
    // not fit; never throws, whatever the action holds.
    virtual bool handleEvent(const std::string& event, const nlohmann::json& action,
                             std::string& error);

    // The view changed: the application publishes the new state after the current run-loop turn.
    virtual void setNeedsDisplay();

  protected:
    virtual void describe(nlohmann::json&) const {}

  private:
    int identifier_;
    std::string kind_;
    Rect frame_;
    bool hidden_ = false;
    Anchor anchor_ = Anchor::top;
};

}  // namespace platform::ui
