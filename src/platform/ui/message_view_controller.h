#pragma once

#include <string>

#include "platform/ui/view_controller.h"

namespace platform::ui {

// A screen that only says something: a title in its navigation bar and over a text. Screens that
// lead to one not built yet show this instead, so the way there already works. Main thread only.
class MessageViewController : public ViewController {
  public:
    MessageViewController(std::string title, std::string text);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    nlohmann::json content() const override;

  private:
    std::string text_;
};

}  // namespace platform::ui
