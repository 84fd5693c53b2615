#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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
class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);

    int identifier() const { return identifier_; }
    const std::string& title() const { return title_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    // Index of the cancel or destructive button, −1 when there is none.
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void show();
    bool isVisible() const;
    void clickButtonAtIndex(int index);
    void dismiss();

    nlohmann::json toJson() const;

private:
    int identifier_;
    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    int tag_ = 0;
};

}  // namespace platform::ui
