#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/modal_view.h"

namespace platform::ui {

class AlertView;

// Receives the button the user pressed. Not retained by the alert: a delegate that has gone by
// then simply misses the answer.
class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView(AlertView& alert, int clickedButtonAtIndex) = 0;
};

// A modal alert: title, message, buttons (index 0 first) and optional text fields whose typed
// text the delegate reads when a button is pressed. The text of a secure field never appears in
// the alert's JSON. Main thread only.
class AlertView : public ModalView {
  public:
    struct TextField {
        std::string placeholder;
        bool secure = false;
        std::string text;
    };

    AlertView(std::string title, std::string message, std::vector<std::string> buttons,
              std::weak_ptr<AlertViewDelegate> delegate = {});

    const std::string& message() const { return message_; }
    // Returns the index of the new field.
    int addTextField(std::string placeholder, bool secure = false);
    std::vector<TextField>& textFields() { return textFields_; }
    const std::vector<TextField>& textFields() const { return textFields_; }

    nlohmann::json toJson() const override;

  protected:
    void notifyDelegate(int index) override;

  private:
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<TextField> textFields_;
};

}  // namespace platform::ui
