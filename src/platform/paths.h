#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Where Quenta keeps its data: the `--data-dir` option when given, else $QUENTA_DATA_DIR, else
// $XDG_DATA_HOME/quenta, else ~/.local/share/quenta. The directory is created when missing.
// Returns an empty path (and logs why) when it cannot be created.
std::filesystem::path resolveDataDirectory(const std::optional<std::filesystem::path>& option = std::nullopt);

// The shipped resources (strings, sound clips, images, tracks): $QUENTA_RESOURCES when set, else
// the resources folder of the source tree the program was built from.
std::filesystem::path resourcesDirectory();

// The browser renderer's files: $QUENTA_WEB when set, else the web folder of the source tree the
// program was built from.
std::filesystem::path webDirectory();

// The npm packages the renderer draws with (installed by scripts/setup from the lock file):
// $QUENTA_NODE_MODULES when set, else the node_modules folder of the source tree.
std::filesystem::path nodeModulesDirectory();

}  // namespace platform
