/*
 * A screen whose content is only its title and a text, sent to the page with the kind "message";
 * changing the text asks for a redraw.
 */
#include "platform/ui/message_view_controller.h"

namespace platform::ui {

MessageViewController::MessageViewController(std::string title, std::string text)
    : text_(std::move(text)) {
    setTitle(std::move(title));
}

void MessageViewController::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

nlohmann::json MessageViewController::content() const {
    return {{"kind", "message"}, {"title", title()}, {"text", text_}};
}

}  // namespace platform::ui
