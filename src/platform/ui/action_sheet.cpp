#include "platform/ui/action_sheet.h"

#include "platform/ui/application.h"

namespace platform::ui {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : identifier_(Application::nextModalIdentifier()),
      title_(std::move(title)),
      delegate_(std::move(delegate)) {
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        buttons_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
    if (cancelButtonTitle) {
        cancelIndex_ = static_cast<int>(buttons_.size());
        buttons_.push_back(std::move(*cancelButtonTitle));
    }
}

void ActionSheet::show() { Application::shared().presentActionSheet(shared_from_this()); }

bool ActionSheet::isVisible() const { return Application::shared().isPresented(this); }

void ActionSheet::dismiss() { Application::shared().dismissModal(this); }

void ActionSheet::clickButtonAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    auto self = shared_from_this();
    dismiss();
    if (auto delegate = delegate_.lock()) delegate->actionSheet(*this, index);
}

nlohmann::json ActionSheet::toJson() const {
    return {{"id", identifier_},
            {"kind", "actionSheet"},
            {"title", title_},
            {"buttons", buttons_},
            {"cancelButtonIndex", cancelIndex_},
            {"destructiveButtonIndex", destructiveIndex_}};
}

}  // namespace platform::ui
