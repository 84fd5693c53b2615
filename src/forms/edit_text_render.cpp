/*
 * Implements the text-field cell. A tap or a "beginEditing" event opens editing when the item
 * allows it, keystrokes change a private copy of the text, and endEditing writes that copy back to
 * the item only when it differs. Every fillInCell resets the copy and the editing flag. All
 * lengths count UTF-8 characters, found by skipping continuation bytes.
 */
#include "forms/edit_text_render.h"

#include <algorithm>

#include "forms/widget_notifications.h"
#include "platform/environment.h"

namespace {

// Counts the bytes that lack the 10xxxxxx continuation pattern, so "héllo" (6 bytes) counts 5
// characters.
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Byte offset of character `index` (the end when the text is shorter).
std::size_t byteOffset(const std::string& text, std::size_t index) {
    // Only lead bytes are counted. In "héllo", character 2 (the first "l") starts at byte 3,
    // because "é" takes bytes 1 and 2.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == index) return i;
    }
    return text.size();
}

std::string firstCharacters(const std::string& text, std::size_t count) {
    // The cut falls on a character boundary, so a multi-byte character is never split.
    return text.substr(0, byteOffset(text, count));
}

}  // namespace

SMEditTextRender::SMEditTextRender() : SMAbstractCellRender("editText", "cellId 4") {}

void SMEditTextRender::fillInCell(std::shared_ptr<SMWidget> widget) {
    SMAbstractCellRender::fillInCell(std::move(widget));
    // A reused cell drops any edit in progress without reporting it and shows the new item's
    // value.
    editing_ = false;
    fieldText_ = currentWidget() ? currentWidget()->value() : "";
}

bool SMEditTextRender::isEditable() const {
    const auto& item = currentWidget();
    return item && item->isTableInEditingMode() && item->canEditValue();
}

bool SMEditTextRender::beginEditing() {
    if (!isEditable()) return false;
    // A second begin while editing succeeds without posting the notifications again.
    if (editing_) return true;
    auto item = currentWidget();
    auto& notifications = *platform::env().notifications;
    notifications.post(kWidgetFieldSelected, item);
    notifications.post(kWidgetFieldBeginEditing, item);
    editing_ = true;
    // Editing starts from the item's stored value, not from what the field showed before.
    fieldText_ = item->value();
    setNeedsDisplay();
    return true;
}

bool SMEditTextRender::shouldChangeCharacters(std::size_t location, std::size_t length,
                                              const std::string& replacement) {
    if (!editing_) return false;
    const std::size_t current = characterCount(fieldText_);
    // A position past the end is refused, and the length is clamped to the characters that remain.
    if (location > current) return false;
    length = std::min(length, current - location);
    // Only a pure insertion is held to the limit. With 199 characters, inserting "ab" is refused,
    // but replacing one selected character with "abc" is taken and leaves 201.
    if (length == 0 && current + characterCount(replacement) > kMaximumTextLength) return false;
    const std::size_t begin = byteOffset(fieldText_, location);
    const std::size_t end = byteOffset(fieldText_, location + length);
    fieldText_.replace(begin, end - begin, replacement);
    return true;
}

void SMEditTextRender::endEditing() {
    if (!editing_) return;
    editing_ = false;
    auto item = currentWidget();
    // When the text is unchanged, nothing is stored or reported. Otherwise "%" signs are removed
    // before storing, so "50%" is stored as "50", and the field then shows the stored text.
    if (fieldText_ != item->value()) {
        std::string stored = fieldText_;
        std::erase(stored, '%');
        item->setValue(stored);
        fieldText_ = stored;
        if (auto* receiver = delegate()) receiver->widgetValueChanged(*item);
    }
    setNeedsDisplay();
}

void SMEditTextRender::touchesEnded(int touchCount) {
    // A single touch only tries to begin; isEditable decides whether editing opens.
    if (touchCount == 1) beginEditing();
}

bool SMEditTextRender::handleEvent(const std::string& event, const nlohmann::json& action,
                                   std::string& error) {
    if (event == "beginEditing") {
        if (beginEditing()) return true;
        error = "this text cannot be edited now";
        return false;
    }
    if (event != "text") return SMAbstractCellRender::handleEvent(event, action, error);
    const auto text = action.find("text");
    // The text must be a JSON string; anything else is refused before editing starts.
    if (text == action.end() || !text->is_string()) {
        error = "a text event needs a text";
        return false;
    }
    // This posts the selected and begin-editing notifications unless editing was already open.
    if (!beginEditing()) {
        error = "this text cannot be edited now";
        return false;
    }
    // The browser sends the whole field at once, as one replacement of everything typed.
    fieldText_ = firstCharacters(text->get<std::string>(), kMaximumTextLength);
    // Ending at once means one text event stores the value and reports it as a whole edit.
    endEditing();
    return true;
}

void SMEditTextRender::describe(nlohmann::json& model) const {
    const auto& item = *currentWidget();
    const bool secure = item.dataType() == kDataTypePassword;
    // While editing, the row shows the uncommitted field text; otherwise it shows the item's
    // value.
    const auto& text = editing_ ? fieldText_ : item.value();
    // A secret never leaves the program: the page learns only whether the field holds one.
    if (secure) {
        model["filled"] = !text.empty();
    } else {
        model["value"] = text;
    }
    model["placeholder"] = item.placeHolder();
    model["editable"] = isEditable();
    model["editing"] = editing_;
    model["maxLength"] = kMaximumTextLength;
    // Only an email item gets the email keyboard; every other type gets the default one.
    model["keyboard"] = item.dataType() == kDataTypeEmail ? "email" : "default";
    model["secure"] = secure;
}
