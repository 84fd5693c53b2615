#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An alert as the headless user interface shows it: a title, a message and buttons, a tag to
// tell alerts apart, and whoever waits for the answer. Main thread only.
class SMGPSAlert {
  public:
    SMGPSAlert(std::string title, std::string message, std::vector<std::string> buttons,
               int tag = 0)
        : title_(std::move(title)),
          message_(std::move(message)),
          buttons_(std::move(buttons)),
          tag_(tag) {}

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    int tag() const { return tag_; }
    bool isVisible() const { return visible_; }

    // Who hears which button closed the alert; an empty one detaches the alert from its owner.
    void setAnswerHandler(std::function<void(int buttonIndex)> handler) {
        answer_ = std::move(handler);
    }

    void show() { visible_ = true; }
    // Closes the alert as if button `index` had been pressed, and tells the answer handler.
    void dismissWithClickedButtonIndex(int index) {
        if (!visible_) return;
        visible_ = false;
        auto answer = std::move(answer_);
        answer_ = nullptr;
        if (answer) answer(index);
    }

  private:
    std::string title_;
    std::string message_;
    std::vector<std::string> buttons_;
    int tag_;
    bool visible_ = false;
    std::function<void(int)> answer_;
};

// What the monitor needs of the screen that owns it: put an alert up, open a settings page.
class SMGPSAlertPresenter {
  public:
    virtual ~SMGPSAlertPresenter() = default;
    virtual void presentAlert(const std::shared_ptr<SMGPSAlert>& alert) = 0;
    virtual void openURL(const std::string& url) = 0;
};
