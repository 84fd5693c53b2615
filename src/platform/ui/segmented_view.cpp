/*
 * Writes the segment titles before ChoiceView adds its own fields; the number of choices comes
 * from the segments.
 */
#include "platform/ui/segmented_view.h"

namespace platform::ui {

SegmentedView::SegmentedView(Rect frame, std::vector<std::string> segments)
    : ChoiceView("segmented", frame), segments_(std::move(segments)) {}

void SegmentedView::describe(nlohmann::json& json) const {
    json["segments"] = segments_;
    ChoiceView::describe(json);
}

}  // namespace platform::ui
