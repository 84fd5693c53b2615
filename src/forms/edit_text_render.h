#pragma once

#include <cstddef>

#include "forms/abstract_cell_render.h"

// Type 4: caption and a text field. The field can be edited only while the table is in editing
// mode and the item has `canEditValue`. Typing stops at 200 characters (a replacement of selected
// text is still taken). When editing ends with a text that differs from the item's value, the
// value becomes the text with every "%" removed and the change is reported. Lengths and positions
// count Unicode characters of UTF-8 text. A password item's text is never part of the row's
// description, only whether there is one.
class SMEditTextRender : public SMAbstractCellRender {
  public:
    static constexpr std::size_t kMaximumTextLength = 200;

    SMEditTextRender();
    void fillInCell(std::shared_ptr<SMWidget> widget) override;

    bool isEditable() const;
    bool isEditing() const { return editing_; }
    const std::string& fieldText() const { return fieldText_; }

    // Returns false when the field cannot be edited now.
    bool beginEditing();
    // The field's answer to a keystroke replacing `length` characters at `location`; applies the
    // change when it is allowed.
    bool shouldChangeCharacters(std::size_t location, std::size_t length,
                                const std::string& replacement);
    void endEditing();

    void touchesEnded(int touchCount) override;
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& model) const override;

  private:
    std::string fieldText_;
    bool editing_ = false;
};
