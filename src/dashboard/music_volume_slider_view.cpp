/*
 * Draws the volume bar and turns a tap into a new volume. A tap's x offset along the track maps to
 * 0…1, is rounded to hundredths, stored through setValue and then reported through the callback.
 * drawRect paints the filled part and the knob from value_, and greys them while touchable() is
 * false. setValue and setEnabled ask for a redraw only when their state really changes.
 */
#include "dashboard/music_volume_slider_view.h"

#include <algorithm>
#include <cmath>

#include "dashboard/music_main_panel_view.h"
#include "dashboard/music_panel_look.h"
#include "platform/environment.h"

using platform::ui::Color;
using platform::ui::GraphicsContext;
using platform::ui::Rect;

namespace {

const Color kTrackColor{0.30, 0.33, 0.37, 1};
const Color kDisabledColor{0.45, 0.48, 0.52, 1};

}  // namespace

SMMusicVolumeSliderView::SMMusicVolumeSliderView(Rect frame, std::function<void(double)> changed)
    : DrawingView(frame), changed_(std::move(changed)) {
    // Asked here so the view draws once with the starting volume 0 before any setValue.
    setNeedsDisplay();
}

void SMMusicVolumeSliderView::setValue(double value) {
    // Out-of-range input is pinned to the ends: 1.4 becomes 1.0 and -0.2 becomes 0.
    value = std::clamp(value, 0.0, 1.0);
    // An equal value returns without a redraw.
    if (value == value_) return;
    value_ = value;
    setNeedsDisplay();
}

void SMMusicVolumeSliderView::setEnabled(bool enabled) {
    if (enabled == touchable()) return;
    setTouchable(enabled);
    setNeedsDisplay();
}

void SMMusicVolumeSliderView::tapped(platform::ui::Point point) {
    // Example: width 320 gives a track 320 - 90 - 24 = 206 points long.
    const double length = frame().width - kTrackStart - kTrackEndMargin;
    const double value = std::clamp((point.x - kTrackStart) / length, 0.0, 1.0);
    // Example: a tap at x = 193 gives (193 - 90) / 206 = 0.5, which stays 0.5 after rounding to
    // hundredths; a tap left of 90 gives 0.
    setValue(std::round(value * 100) / 100);
    // Called on every tap, even when setValue returned early because the value was unchanged; it
    // passes the rounded value.
    changed_(value_);
}

void SMMusicVolumeSliderView::drawRect(GraphicsContext& context, const Rect& bounds) {
    const bool enabled = touchable();
    context.setFillColor(music_look::kPanel);
    context.fillRoundedRect({4, 0, bounds.width - 8, bounds.height}, 10);
    context.setFillColor(enabled ? music_look::kCaption : kDisabledColor);
    context.drawText(platform::localizedString(kLabelKey), {16, bounds.height / 2 - 9, 70, 18},
                     SMMusicMainPanelView::kFont, 15);
    const double length = bounds.width - kTrackStart - kTrackEndMargin;
    const double middle = bounds.height / 2;
    context.setFillColor(kTrackColor);
    context.fillRoundedRect({kTrackStart, middle - 4, length, 8}, 4);
    context.setFillColor(enabled ? music_look::kPlaying : kDisabledColor);
    // The fill's width scales with value_, and the 22-point knob is centred on the fill's right
    // end (hence the offset of 11).
    context.fillRoundedRect({kTrackStart, middle - 4, length * value_, 8}, 4);
    context.setFillColor(enabled ? Color{1, 1, 1, 1} : kDisabledColor);
    context.fillEllipse({kTrackStart + length * value_ - 11, middle - 11, 22, 22});
}
