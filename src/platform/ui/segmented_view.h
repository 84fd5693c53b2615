#pragma once

#include <string>
#include <vector>

#include "platform/ui/choice_view.h"

namespace platform::ui {

// A row of joined buttons of which one is selected (a two-way switch between graphs). Main
// thread only.
class SegmentedView : public ChoiceView {
  public:
    SegmentedView(Rect frame, std::vector<std::string> segments);

    const std::vector<std::string>& segments() const { return segments_; }

  protected:
    int choiceCount() const override { return static_cast<int>(segments_.size()); }
    void describe(nlohmann::json& json) const override;

  private:
    std::vector<std::string> segments_;
};

}  // namespace platform::ui
