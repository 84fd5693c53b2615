/*
 * Base sub panel: draws the background, title, page dots and then the subclass's content from
 * `kContentOrigin`. Stats notifications go to `statsChanged`, which skips hidden panels and
 * otherwise redraws when the subclass's `willUpdate` reports a change. `setPage` sets the panel's
 * place in a strip and whether it takes touches. `tapped` turns pages through `onTurn_`.
 * `drawPercentageGraph` is a shared helper for completion bars.
 */
#include "dashboard/timer_sub_panel_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dashboard/panel_style.h"
#include "platform/environment.h"
#include "stats/stats_notifications.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TextAlignment;

namespace {

constexpr double kDotSize = 7;
constexpr double kDotGap = 6;

}  // namespace

SMTimerSubPanelView::SMTimerSubPanelView(Rect frame, const SMActivityRecorder& activityRecorder)
    : DrawingView(frame), activityRecorder_(activityRecorder) {
    statsObserver_ = platform::env().notifications->addObserver(
        kActivityStatsUpdateNotification,
        [this](const platform::Notification&) { statsChanged(); });
}

void SMTimerSubPanelView::statsChanged() {
    // A page out of sight draws when it is shown again.
    if (hidden()) return;
    if (willUpdate()) setNeedsDisplay();
}

void SMTimerSubPanelView::setPage(int page, int pageCount) {
    page_ = page;
    pageCount_ = pageCount;
    // A single page takes no touches, so taps on it never reach `tapped`.
    setTouchable(pageCount > 1);
    setNeedsDisplay();
}

void SMTimerSubPanelView::tapped(Point point) {
    if (pageCount_ <= 1 || !onTurn_) return;
    // The exact middle counts as the right half. With a width of 320, x = 160 gives +1 and x = 159
    // gives −1.
    onTurn_(point.x >= frame().width / 2 ? 1 : -1);
}

void SMTimerSubPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    dashboard_style::fillPanel(context, bounds);
    context.setFillColor(dashboard_style::kCaptionColor);
    context.drawText(title(), {20, 9, 220, 16}, dashboard_style::kCaptionFont, 13);
    drawPageDots(context, bounds);
    drawContentInContext(context, kContentOrigin);
}

void SMTimerSubPanelView::drawPageDots(GraphicsContext& context, const Rect& bounds) {
    if (pageCount_ <= 1) return;
    const double right = bounds.width - 18;
    for (int dot = 0; dot < pageCount_; ++dot) {
        // Dots are laid out 13 apart so that the last one ends at `right`. For example, with three
        // pages dot 2 starts at right − 7 and dot 0 at right − 33.
        const double x = right - (pageCount_ - dot) * (kDotSize + kDotGap) + kDotGap;
        context.setFillColor(dot == page_ ? dashboard_style::kAccentColor
                                          : dashboard_style::kTrackColor);
        context.fillEllipse({x, 13, kDotSize, kDotSize});
    }
}

void SMTimerSubPanelView::drawPercentageGraph(GraphicsContext& context, Point at,
                                              double percentage) {
    const Rect bar{at.x, at.y + 4, kPercentageBarWidth, kPercentageBarHeight};
    context.setFillColor(dashboard_style::kTrackColor);
    context.fillRoundedRect(bar, 4);
    const Rect inside{bar.x + 3, bar.y + 3, bar.width - 6, bar.height - 6};
    // Only the fill is clamped. At 150 the bar is full, but the label still reads 150%.
    const double clamped = std::clamp(percentage, 0.0, 100.0);
    // The inner width is 274, so 50% gives round(137) = 137 filled points.
    const double filled = std::round(inside.width / 100 * clamped);
    context.setFillColor(dashboard_style::kValueColor);
    context.fillRoundedRect({inside.x, inside.y, filled, inside.height}, 2);

    // The figure reads dark on the filled part and light on the rest.
    char text[16];
    // The label uses the unclamped value truncated toward zero, so 99.9 is written as 99%.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percentage));
    // The 17-point label is centred in the 24-point inner height, with 3.5 points above it.
    const Rect label{inside.x, inside.y + (inside.height - 17) / 2, inside.width, 17};
    const struct {
        Rect clip;
        platform::ui::Color color;
    } halves[] = {
        {{inside.x, inside.y, filled, inside.height}, dashboard_style::kPanelColor},
        {{inside.x + filled, inside.y, inside.width - filled, inside.height},
         dashboard_style::kValueColor},
    };
    for (const auto& half : halves) {
        // An empty half is skipped: the filled half at 0%, and the rest at 100% or more.
        if (half.clip.width <= 0) continue;
        context.saveGState();
        // The same text is drawn twice, and each clip shows only its half, so the colour changes
        // exactly where the fill ends.
        context.clipToRect(half.clip);
        context.setFillColor(half.color);
        context.drawText(text, label, dashboard_style::kCaptionFont, 15, TextAlignment::center);
        context.restoreGState();
    }
}
