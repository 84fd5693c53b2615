/*
 * Builds an action sheet's buttons in the order destructive, others, cancel, and records where the
 * destructive and cancel buttons landed. A press is passed to the delegate only while it still
 * exists. The JSON carries both recorded indexes so the page can tell the buttons apart.
 */
#include "platform/ui/action_sheet.h"

namespace platform::ui {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : ModalView(std::move(title), {}), delegate_(std::move(delegate)) {
    auto& buttons = mutableButtons();
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        buttons.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) buttons.push_back(std::move(other));
    if (cancelButtonTitle) {
        // The cancel button's index is the count of buttons before it; for example, a destructive
        // button and two others give cancel index 3, and without the destructive button it would
        // be 2.
        cancelIndex_ = static_cast<int>(buttons.size());
        buttons.push_back(std::move(*cancelButtonTitle));
    }
}

void ActionSheet::notifyDelegate(int index) {
    // The delegate is held weakly: once it is gone, the press is dropped without a call.
    if (auto delegate = delegate_.lock()) delegate->actionSheet(*this, index);
}

nlohmann::json ActionSheet::toJson() const {
    // Either index is -1 when the sheet was built without that button.
    return {{"id", identifier()},
            {"kind", "actionSheet"},
            {"title", title()},
            {"buttons", buttons()},
            {"cancelButtonIndex", cancelIndex_},
            {"destructiveButtonIndex", destructiveIndex_}};
}

}  // namespace platform::ui
