#pragma once

#include <string>

#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"

namespace platform::ui {

// A text the page lays out itself: wrapped into the frame over at most `lines` lines (0: as many
// as fit). Main thread only.
class LabelView : public View {
  public:
    explicit LabelView(Rect frame, std::string text = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setFont(double size, bool bold);
    void setAlignment(TextAlignment alignment);
    void setColor(const Color& color);
    void setLines(int lines);

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string text_;
    double size_ = 17;
    bool bold_ = false;
    TextAlignment alignment_ = TextAlignment::left;
    Color color_;
    int lines_ = 1;
};

}  // namespace platform::ui
