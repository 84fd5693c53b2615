#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::ui {

class AlertView;

// Receives the button the user pressed. Not retained by the alert: a delegate that has gone by
// then simply misses the answer.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView(AlertView& alert, int clickedButtonAtIndex) = 0;
};

// A modal alert: title, message, buttons (index 0 first) and optional text fields. `show()`
// puts it in front of the screen until a button is pressed, which dismisses it and then tells
// the delegate. Main thread only.
class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    struct TextField {
        std::string placeholder;
        bool secure = false;
        std::string text;
    };

    AlertView(std::string title, std::string message, std::vector<std::string> buttons,
              std::weak_ptr<AlertViewDelegate> delegate = {});

    int identifier() const { return identifier_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Returns the index of the new field.
    int addTextField(std::string placeholder, bool secure = false);
    std::vector<TextField>& textFields() { return textFields_; }
    const std::vector<TextField>& textFields() const { return textFields_; }

    void show();
    bool isVisible() const;
    // What a press on button `index` does; an index outside the buttons is ignored.
    void clickButtonAtIndex(int index);
    // Dismisses without telling the delegate.
    void dismiss();

    nlohmann::json toJson() const;

private:
    int identifier_;
    std::string title_;
    std::string message_;
    std::vector<std::string> buttons_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<TextField> textFields_;
    int tag_ = 0;
};

}  // namespace platform::ui
