#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/modal_view.h"

namespace platform::ui {

class ActionSheet;

// Not retained by the sheet.
class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheet(ActionSheet& sheet, int clickedButtonAtIndex) = 0;
};

// A list of choices sliding up from the bottom. Button indexes count the destructive button
// first (when there is one), then the other buttons in order, then the cancel button last.
// Main thread only.
class ActionSheet : public ModalView {
  public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);

    // Index of the cancel or destructive button, −1 when there is none.
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }

    nlohmann::json toJson() const override;

  protected:
    void notifyDelegate(int index) override;

  private:
    std::weak_ptr<ActionSheetDelegate> delegate_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
};

}  // namespace platform::ui
