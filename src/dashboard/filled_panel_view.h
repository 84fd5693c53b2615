#pragma once

#include "platform/ui/drawing_view.h"

// A plain area of one colour behind the dashboard's panels and buttons, so that they read against
// any page background. Main thread only.
class SMFilledPanelView : public platform::ui::DrawingView {
  public:
    SMFilledPanelView(platform::ui::Rect frame, platform::ui::Color color);

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;

  private:
    platform::ui::Color color_;
};
