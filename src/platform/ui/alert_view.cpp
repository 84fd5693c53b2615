/*
 * Holds an alert's message, its text fields and a weak delegate, and passes a pressed button on to
 * that delegate. The text typed into fields is written by the application before the press is
 * passed on. The JSON lists each field with its placeholder and secure flag.
 */
#include "platform/ui/alert_view.h"

namespace platform::ui {

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons,
                     std::weak_ptr<AlertViewDelegate> delegate)
    : ModalView(std::move(title), std::move(buttons)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {}

int AlertView::addTextField(std::string placeholder, bool secure) {
    textFields_.push_back({std::move(placeholder), secure, {}});
    // Fields are numbered in the order they are added, so the first call returns 0 and the second
    // returns 1.
    return static_cast<int>(textFields_.size()) - 1;
}

void AlertView::notifyDelegate(int index) {
    // A delegate that no longer exists simply misses the press.
    if (auto delegate = delegate_.lock()) delegate->alertView(*this, index);
}

nlohmann::json AlertView::toJson() const {
    auto fields = nlohmann::json::array();
    // Each field keeps its position in the array, so the page can match texts it sends back by
    // index.
    for (const auto& field : textFields_) {
        // What is typed into a secure field stays in the program.
        fields.push_back({{"placeholder", field.placeholder},
                          {"secure", field.secure},
                          {"text", field.secure ? std::string() : field.text}});
    }
    return {{"id", identifier()},  {"kind", "alert"},      {"title", title()},
            {"message", message_}, {"buttons", buttons()}, {"textFields", std::move(fields)}};
}

}  // namespace platform::ui
