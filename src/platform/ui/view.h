#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/geometry.h"

namespace platform::ui {

// A number no other screen, cell, alert or sheet of this process has; the browser names them by it.
int nextObjectIdentifier();

// Something shown on the screen outside the table rows: a picker with its toolbar, the help
// panel, a custom-drawn panel. A view describes itself as JSON for the browser; `frame` is where
// it should end up, and the browser animates moves. Main thread only.
class View {
  public:
    explicit View(std::string kind, Rect frame = {}) : kind_(std::move(kind)), frame_(frame) {}
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const std::string& kind() const { return kind_; }
    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    // {"kind", "frame", "hidden"} plus what the kind adds in `describe`.
    nlohmann::json toJson() const;

  protected:
    virtual void describe(nlohmann::json&) const {}

  private:
    std::string kind_;
    Rect frame_;
    bool hidden_ = false;
};

}  // namespace platform::ui
