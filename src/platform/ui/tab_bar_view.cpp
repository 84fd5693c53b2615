/*
 * A choice view whose choices are its items, each described as a title and an image; the
 * constructor anchors it to the bottom edge.
 */
#include "platform/ui/tab_bar_view.h"

namespace platform::ui {

TabBarView::TabBarView(Rect frame, std::vector<TabBarItem> items)
    : ChoiceView("tabBar", frame), items_(std::move(items)) {
    setAnchor(Anchor::bottom);
}

void TabBarView::describe(nlohmann::json& json) const {
    auto items = nlohmann::json::array();
    for (const auto& item : items_) items.push_back({{"title", item.title}, {"image", item.image}});
    json["items"] = std::move(items);
    ChoiceView::describe(json);
}

}  // namespace platform::ui
