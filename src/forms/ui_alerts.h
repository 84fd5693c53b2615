#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/button.h"
#include "platform/ui/alert_view.h"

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
