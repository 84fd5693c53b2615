#pragma once

#include <string>

#include "dashboard/stats_strings.h"
#include "platform/ui/graphics_context.h"

// The look the dashboard's drawn panels share: dark panels with white numerals that read in
// sunlight, light captions, one accent colour, and the two faces the page ships.
namespace dashboard_style {

inline constexpr const char* kValueFont = "DIN-Medium.TTF";
inline constexpr const char* kCaptionFont = "DIN-Bold.TTF";
inline const platform::ui::Color kPanelColor{0.10, 0.11, 0.125, 1};
inline const platform::ui::Color kValueColor{1, 1, 1, 1};
inline const platform::ui::Color kCaptionColor{0.80, 0.84, 0.88, 1};
inline const platform::ui::Color kAccentColor{0.949, 0.396, 0.133, 1};
inline const platform::ui::Color kTrackColor{0.22, 0.24, 0.27, 1};
inline constexpr double kPanelRadius = 10;

// The panel's rounded background, inset a little from the screen's edges.
void fillPanel(platform::ui::GraphicsContext& context, const platform::ui::Rect& bounds);

// A caption on one line and, under it, the value with its unit right after it. `place.width`
// bounds both; the unit starts where a value of that many characters ends.
void drawCaptionedStat(platform::ui::GraphicsContext& context, const SMStatsStrings& stat,
                       const platform::ui::Rect& place, double valueSize, double captionSize,
                       platform::ui::TextAlignment alignment = platform::ui::TextAlignment::left);

// The width the page's condensed faces give `text` at `size`, near enough to place a unit after a
// value: the display list carries no measured widths.
double approximateTextWidth(const std::string& text, double size);

}  // namespace dashboard_style
