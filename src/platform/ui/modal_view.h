#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::ui {

// What alerts and action sheets share: a title, buttons counted from 0, and a place in front of
// the screen from `show()` until a button is pressed (which dismisses it and then tells the
// delegate) or `dismiss()` takes it away silently. Main thread only.
class ModalView : public std::enable_shared_from_this<ModalView> {
  public:
    virtual ~ModalView() = default;
    ModalView(const ModalView&) = delete;
    ModalView& operator=(const ModalView&) = delete;

    // Unique within the process.
    int identifier() const { return identifier_; }
    const std::string& title() const { return title_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void show();
    bool isVisible() const;
    // What a press on button `index` does; an index outside the buttons is ignored.
    void clickButtonAtIndex(int index);
    void dismiss();

    virtual nlohmann::json toJson() const = 0;

  protected:
    ModalView(std::string title, std::vector<std::string> buttons);
    virtual void notifyDelegate(int index) = 0;
    std::vector<std::string>& mutableButtons() { return buttons_; }

  private:
    int identifier_;
    std::string title_;
    std::vector<std::string> buttons_;
    int tag_ = 0;
};

}  // namespace platform::ui
