#pragma once

#include <functional>

#include "platform/ui/view.h"

namespace platform::ui {

// What a tab bar and a segmented control share: one of a row of choices is selected (or none,
// −1), and the user's "select" event with an `index` among them selects it and then tells the
// owner, also when the choice was already selected (a tab bar goes back to the start of its tab).
// Main thread only.
class ChoiceView : public View {
  public:
    using SelectHandler = std::function<void(int index)>;

    int selected() const { return selected_; }
    // An index outside the choices selects none.
    void setSelected(int index);
    void setOnSelect(SelectHandler handler) { onSelect_ = std::move(handler); }

    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    using View::View;
    virtual int choiceCount() const = 0;
    void describe(nlohmann::json& json) const override;

  private:
    int selected_ = -1;
    SelectHandler onSelect_;
};

}  // namespace platform::ui
