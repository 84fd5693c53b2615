#pragma once

#include <string>
#include <vector>

#include "platform/ui/choice_view.h"

namespace platform::ui {

struct TabBarItem {
    std::string title;
    std::string image;
};

// The bar of tabs at the foot of a screen; it keeps to the bottom edge of a taller page. Main
// thread only.
class TabBarView : public ChoiceView {
  public:
    TabBarView(Rect frame, std::vector<TabBarItem> items);

    const std::vector<TabBarItem>& items() const { return items_; }

  protected:
    int choiceCount() const override { return static_cast<int>(items_.size()); }
    void describe(nlohmann::json& json) const override;

  private:
    std::vector<TabBarItem> items_;
};

}  // namespace platform::ui
