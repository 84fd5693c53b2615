#pragma once

#include <functional>
#include <string>

#include "platform/ui/drawing_view.h"

// The music volume as a bar the user taps along: the tap's place on the track is the new volume
// (left end silent, right end full). It takes taps only while enabled. Main thread only.
class SMMusicVolumeSliderView : public platform::ui::DrawingView {
  public:
    static constexpr const char* kLabelKey = "dashboard.music.volume";
    // The track runs between these distances from the view's left edge.
    static constexpr double kTrackStart = 90;
    static constexpr double kTrackEndMargin = 24;

    SMMusicVolumeSliderView(platform::ui::Rect frame, std::function<void(double)> changed);

    double value() const { return value_; }
    void setValue(double value);
    bool enabled() const { return touchable(); }
    void setEnabled(bool enabled);

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;
    void tapped(platform::ui::Point point) override;

  private:
    std::function<void(double)> changed_;
    double value_ = 0;
};
