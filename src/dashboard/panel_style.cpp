/*
 * Drawing helpers shared by the panels. approximateTextWidth estimates a string's width by
 * counting characters. drawCaptionedStat uses that estimate to place a value and its unit side by
 * side under a caption, because no measured widths are available.
 */
#include "dashboard/panel_style.h"

namespace dashboard_style {

using platform::ui::GraphicsContext;
using platform::ui::Rect;
using platform::ui::TextAlignment;

void fillPanel(GraphicsContext& context, const Rect& bounds) {
    context.setFillColor(kPanelColor);
    context.fillRoundedRect({4, 0, bounds.width - 8, bounds.height}, kPanelRadius);
}

double approximateTextWidth(const std::string& text, double size) {
    double ems = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A continuation byte of a UTF-8 sequence adds nothing; the lead byte counts the letter.
        if ((byte & 0xC0) == 0x80) continue;
        // Example: "5:30" at size 20 counts 0.5 + 0.25 + 0.5 + 0.5 = 1.75 ems, which is 35 points.
        ems += byte == ':' || byte == '.' || byte == ' ' ? 0.25 : 0.5;
    }
    return ems * size;
}

void drawCaptionedStat(GraphicsContext& context, const SMStatsStrings& stat, const Rect& place,
                       double valueSize, double captionSize, TextAlignment alignment) {
    context.setFillColor(kCaptionColor);
    context.drawText(stat.label(), {place.x, place.y, place.width, captionSize + 3}, kCaptionFont,
                     captionSize, alignment);
    // The unit is drawn at the caption's size.
    const double unitSize = captionSize;
    const double valueWidth = approximateTextWidth(stat.value(), valueSize);
    const double unitWidth = approximateTextWidth(stat.unit(), unitSize) + 4;
    const double valueTop = place.y + captionSize + 2;
    double valueX = place.x;
    // Right alignment ends the value and unit together at the right edge, and centre alignment
    // centres the pair; left alignment keeps valueX at place.x.
    if (alignment == TextAlignment::right) valueX = place.x + place.width - unitWidth - valueWidth;
    if (alignment == TextAlignment::center)
        valueX = place.x + (place.width - unitWidth - valueWidth) / 2;
    context.setFillColor(kValueColor);
    context.drawText(stat.value(), {valueX, valueTop, valueWidth + 2, valueSize + 4}, kValueFont,
                     valueSize);
    context.setFillColor(kCaptionColor);
    context.drawText(
        stat.unit(),
        {valueX + valueWidth + 4, valueTop + valueSize - unitSize - 1, unitWidth + 8, unitSize + 4},
        kCaptionFont, unitSize);
}

}  // namespace dashboard_style
