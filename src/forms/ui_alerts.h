#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/alert_view.h"
#include "platform/ui/view.h"

// A button made from two background images, for screens that lay out their own buttons.
class SMButton : public platform::ui::View {
  public:
    SMButton(std::string title, std::function<void()> action, platform::ui::Rect frame,
             std::string image, std::string imagePressed, bool darkTextColor);
    void press() const;
    const std::string& title() const { return title_; }

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string title_;
    std::function<void()> action_;
    std::string image_;
    std::string imagePressed_;
    bool darkTextColor_;
};

// The alerts every screen shows. Main thread only.
class SMUIAlerts {
  public:
    // The key names of the communication-error alert.
    static constexpr const char* kCommsErrorTitleKey = "error.comms.title";
    static constexpr const char* kCommsErrorDescriptionKey = "error.comms.description";
    static constexpr const char* kCommsErrorButtonKey = "error.comms.button";
    // Backgrounds are stretched keeping this many points on the left.
    static constexpr double kButtonLeftCap = 12;

    static std::shared_ptr<platform::ui::AlertView> showAlertWithTitle(
        const std::string& title, const std::string& description, const std::string& buttonText);
    static std::shared_ptr<platform::ui::AlertView> showAlertWithTitle(
        const std::string& title, const std::string& description, const std::string& buttonText,
        std::weak_ptr<platform::ui::AlertViewDelegate> delegate);
    static std::shared_ptr<platform::ui::AlertView> showAlertWithTitle(
        const std::string& title, const std::string& description, const std::string& buttonText,
        const std::string& button2Text, std::weak_ptr<platform::ui::AlertViewDelegate> delegate);
    static std::shared_ptr<platform::ui::AlertView> showCommsError();

    // `target` and `selector` of the original pair become one action.
    static std::shared_ptr<SMButton> buttonWithTitle(
        const std::string& title, std::function<void()> action, platform::ui::Rect frame,
        const std::string& image, const std::string& imagePressed, bool darkTextColor);
};
