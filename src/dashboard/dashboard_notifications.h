#pragma once

// Posted by the landscape timer when the user turns back to the upright screen.
inline constexpr const char* kUnloadHorizontalViewAndRotateNotification =
    "unloadHorizontalViewAndRotate";
