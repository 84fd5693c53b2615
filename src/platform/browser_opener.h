#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The program that opens an address in the user's browser, when one can: a desktop session is
// there (DISPLAY or WAYLAND_DISPLAY set) and `xdg-open` is found on `searchPath` (a PATH-style
// list). None otherwise: a terminal-only machine or a service has no browser to open.
std::optional<std::filesystem::path> desktopBrowserOpener(const char* display,
                                                          const char* waylandDisplay,
                                                          const char* searchPath);

// The same, read from this process's environment.
std::optional<std::filesystem::path> desktopBrowserOpener();

// Starts `opener URL` on its own, the URL one argument of its own with no shell between (so no
// character of it is ever read as a command), its output silenced, and returns at once without
// waiting for the browser. False when the process cannot be started.
bool openInBrowser(const std::filesystem::path& opener, const std::string& url);

}  // namespace platform
