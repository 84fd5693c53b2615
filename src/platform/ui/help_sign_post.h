#pragma once

#include <string>

#include "platform/ui/view.h"

class SMHelpSignPost;

namespace platform::ui {
class ViewController;
}

// The help panel a form screen slides in over its lower part. Each help text is shown until the
// user closes it once: closing stores true under the help key in the application-wide defaults
// (flushed), and a panel whose key already holds true starts hidden. Main thread only.
class SMHelpSignPost : public platform::ui::View {
  public:
    static constexpr platform::ui::Rect kParkedFrame{0, 600, 320, 400};
    static constexpr platform::ui::Rect kShownFrame{0, 300, 320, 400};

    // Created below the visible area and added to `view`'s screen.
    SMHelpSignPost(std::string helpKey, std::string title, std::string text);
    static std::shared_ptr<SMHelpSignPost> initWithView(platform::ui::ViewController& view,
                                                        const std::string& helpKey,
                                                        const std::string& title,
                                                        const std::string& text);

    const std::string& helpKey() const { return helpKey_; }
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }

    // Moves the panel to its shown place; the browser animates the move over 0.5 seconds.
    void slideIn();
    void close();
    // "helpClose": the panel's close button.
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string helpKey_;
    std::string title_;
    std::string text_;
};
