#include "platform/ui/alert_view.h"

#include "platform/ui/application.h"

namespace platform::ui {

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons,
                     std::weak_ptr<AlertViewDelegate> delegate)
    : identifier_(Application::nextModalIdentifier()),
      title_(std::move(title)),
      message_(std::move(message)),
      buttons_(std::move(buttons)),
      delegate_(std::move(delegate)) {}

int AlertView::addTextField(std::string placeholder, bool secure) {
    textFields_.push_back({std::move(placeholder), secure, {}});
    return static_cast<int>(textFields_.size()) - 1;
}

void AlertView::show() { Application::shared().presentAlert(shared_from_this()); }

bool AlertView::isVisible() const { return Application::shared().isPresented(this); }

void AlertView::dismiss() { Application::shared().dismissModal(this); }

void AlertView::clickButtonAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    // The delegate may show another alert or drop its own reference to this one.
    auto self = shared_from_this();
    dismiss();
    if (auto delegate = delegate_.lock()) delegate->alertView(*this, index);
}

nlohmann::json AlertView::toJson() const {
    auto fields = nlohmann::json::array();
    for (const auto& field : textFields_) {
        fields.push_back({{"placeholder", field.placeholder}, {"secure", field.secure}, {"text", field.text}});
    }
    return {{"id", identifier_}, {"kind", "alert"},   {"title", title_},
            {"message", message_}, {"buttons", buttons_}, {"textFields", std::move(fields)}};
}

}  // namespace platform::ui
