/*
 * A help panel view that keeps its help key, title and text, starts at the parked frame and moves
 * to the shown frame on slideIn. Whether it starts hidden depends on the flag stored under its
 * help key; close hides it and writes that flag, and the page's helpClose event calls close.
 */
#include "platform/ui/help_sign_post.h"

#include <algorithm>
#include <cctype>

#include "platform/environment.h"
#include "platform/ui/view_controller.h"

SMHelpSignPost::SMHelpSignPost(std::string helpKey, std::string title, std::string text)
    : View("help", kParkedFrame),
      helpKey_(std::move(helpKey)),
      title_(std::move(title)),
      text_(std::move(text)) {
    // The panel rises from the bottom edge, however tall the page is.
    setAnchor(platform::ui::Anchor::bottom);
    // Read once at construction; a later change to the stored flag does not show or hide this
    // panel.
    setHidden(platform::env().defaults->boolForKey(helpKey_));
}

std::shared_ptr<SMHelpSignPost> SMHelpSignPost::initWithView(platform::ui::ViewController& view,
                                                             const std::string& helpKey,
                                                             const std::string& title,
                                                             const std::string& text) {
    auto panel = std::make_shared<SMHelpSignPost>(helpKey, title, text);
    view.addSubview(panel);
    return panel;
}

void SMHelpSignPost::slideIn() {
    setFrame(kShownFrame);
}

// Hides first, then stores and flushes the flag, so new panels with this key start hidden.
void SMHelpSignPost::close() {
    setHidden(true);
    auto& defaults = *platform::env().defaults;
    defaults.setBool(helpKey_, true);
    defaults.synchronize();
}

bool SMHelpSignPost::handleEvent(const std::string& event, const nlohmann::json& action,
                                 std::string& error) {
    if (event != "helpClose") return View::handleEvent(event, action, error);
    close();
    return true;
}

void SMHelpSignPost::describe(nlohmann::json& json) const {
    // The title is upper-cased byte by byte through unsigned char, as toupper requires; the stored
    // title keeps its case.
    std::string upper = title_;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    json["title"] = upper;
    json["text"] = text_;
    json["background"] = "helpbg.png";
}
