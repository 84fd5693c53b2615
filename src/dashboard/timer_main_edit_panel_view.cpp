/*
 * Shows and edits the three statistics of the timer's main panel for one activity type. drawRect
 * reads the current choice on every draw and renders one row per place in kPlaces order, titled
 * from kPlaceKeys at the same index, so the two arrays must stay aligned. tapped finds the row
 * with placeAt and the step direction from thirds of the width, hands the step to
 * SMTimerPanelStatsChoice, and asks for a redraw. Without an activity type the default choice is
 * shown and taps change nothing.
 */
#include "dashboard/timer_main_edit_panel_view.h"

#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "platform/environment.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TextAlignment;
using Place = SMTimerPanelStatsChoice::Place;

namespace {

constexpr const char* kPlaceKeys[] = {SMTimerMainEditPanelView::kPrimaryPlaceKey,
                                      SMTimerMainEditPanelView::kLeftPlaceKey,
                                      SMTimerMainEditPanelView::kRightPlaceKey};
constexpr Place kPlaces[] = {SMTimerPanelStatsChoice::kPrimary, SMTimerPanelStatsChoice::kLeft,
                             SMTimerPanelStatsChoice::kRight};
constexpr double kArrowWidth = 44;

}  // namespace

SMTimerMainEditPanelView::SMTimerMainEditPanelView(Rect frame,
                                                   std::shared_ptr<SMActivityType> activityType)
    : DrawingView(frame), activityType_(std::move(activityType)) {
    setTouchable(true);
    setNeedsDisplay();
}

SMTimerPanelStatsChoice::Choice SMTimerMainEditPanelView::choice() const {
    return activityType_ ? SMTimerPanelStatsChoice::choiceForActivityType(*activityType_)
                         : SMTimerPanelStatsChoice::defaultChoice();
}

std::optional<Place> SMTimerMainEditPanelView::placeAt(double y) {
    if (y < kFirstRowTop) return std::nullopt;
    // Rows are kRowHeight tall from kFirstRowTop. y from 34 up to 74 is the primary row, from 74
    // the left row and from 114 the right row; from 154 on is past the last row.
    const auto row = static_cast<std::size_t>((y - kFirstRowTop) / kRowHeight);
    if (row >= std::size(kPlaces)) return std::nullopt;
    return kPlaces[row];
}

void SMTimerMainEditPanelView::tapped(Point point) {
    const auto place = placeAt(point.y);
    if (!place || !activityType_) return;
    // On a 300-point-wide panel, x below 100 steps backwards and x above 200 steps forwards. A tap
    // in the middle third returns without a redraw.
    if (point.x < frame().width / 3) {
        SMTimerPanelStatsChoice::stepBackward(*activityType_, *place);
    } else if (point.x > frame().width * 2 / 3) {
        SMTimerPanelStatsChoice::stepForward(*activityType_, *place);
    } else {
        return;
    }
    setNeedsDisplay();
}

void SMTimerMainEditPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    dashboard_style::fillPanel(context, bounds);
    context.setFillColor(dashboard_style::kCaptionColor);
    context.drawText(platform::localizedString(kTitleKey), {20, 10, 240, 16},
                     dashboard_style::kCaptionFont, 13);
    const auto current = choice();
    for (std::size_t row = 0; row < std::size(kPlaces); ++row) {
        const double top = kFirstRowTop + kRowHeight * static_cast<double>(row);
        // Each row's box is 4 points shorter than the row pitch, leaving a gap between rows, and
        // is inset 12 points from each side.
        const Rect line{12, top, bounds.width - 24, kRowHeight - 4};
        context.setFillColor(dashboard_style::kTrackColor);
        context.fillRoundedRect(line, 6);
        context.setFillColor(dashboard_style::kAccentColor);
        // The arrows take kArrowWidth at each end of the box, and the place title and statistic
        // are centred in the width left between them.
        context.drawText("‹", {line.x, top + 2, kArrowWidth, 30}, dashboard_style::kCaptionFont, 34,
                         TextAlignment::center);
        context.drawText("›", {line.x + line.width - kArrowWidth, top + 2, kArrowWidth, 30},
                         dashboard_style::kCaptionFont, 34, TextAlignment::center);
        // The value 0 is passed only to get the label and unit; the value text is never drawn
        // here.
        const auto stat =
            SMStatsStringsBuilder::getStatsStringWithStatRef(current.at(kPlaces[row]), 0.0f);
        context.setFillColor(dashboard_style::kCaptionColor);
        context.drawText(platform::localizedString(kPlaceKeys[row]),
                         {line.x + kArrowWidth, top + 3, line.width - 2 * kArrowWidth, 12},
                         dashboard_style::kCaptionFont, 10, TextAlignment::center);
        context.setFillColor(dashboard_style::kValueColor);
        // The unit is added in parentheses only when it is not empty.
        context.drawText(stat.label() + (stat.unit().empty() ? "" : " (" + stat.unit() + ")"),
                         {line.x + kArrowWidth, top + 15, line.width - 2 * kArrowWidth, 20},
                         dashboard_style::kValueFont, 17, TextAlignment::center);
    }
}
