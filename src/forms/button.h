#pragma once

#include <functional>
#include <string>

#include "platform/ui/view.h"

// A button made from two background images, for screens that lay out their own buttons. The
// browser's "press" event runs its action while it is enabled. Main thread only.
class SMButton : public platform::ui::View {
  public:
    SMButton(std::string title, std::function<void()> action, platform::ui::Rect frame,
             std::string image, std::string imagePressed, bool darkTextColor);
    void press() const;
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string title_;
    std::function<void()> action_;
    std::string image_;
    std::string imagePressed_;
    bool darkTextColor_;
    bool enabled_ = true;
};
