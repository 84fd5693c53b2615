#pragma once

// Notifications the forms engine posts and observes.
// A cell starts changing an item (object: the item), or the controller closes every editor (none).
inline constexpr const char* kWidgetFieldSelected = "WIDGET_FIELD_SELECTED";
// A cell opened its editor (object: the item); the controller scrolls the row to the top.
inline constexpr const char* kWidgetFieldBeginEditing = "WIDGET_FIELD_BEGIN_EDITING";
// Any screen asks the controller to redraw its visible cells.
inline constexpr const char* kWidgetRefreshTableView = "WIDGET_REFRESH_TABLE_VIEW";
// A picker locks the status-bar overlay while it is open; the controller unlocks it when it goes.
inline constexpr const char* kNotifStatusbarLock = "NOTIF_STATUSBAR_LOCK";
inline constexpr const char* kNotifStatusbarUnlock = "NOTIF_STATUSBAR_UNLOCK";
