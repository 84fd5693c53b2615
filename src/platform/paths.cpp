/*
 * Works out where the program's data and shipped files live, each from an environment variable
 * when one is set and non-empty, else from a fallback: the user's home for the data directory and
 * the source tree named at build time for the others. Only the data directory is created; the
 * other paths are returned without checking that they exist.
 */
#include "platform/paths.h"

#include <cstdlib>

#include "platform/log.h"

namespace platform {

namespace {
std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An unset and an empty variable both count as absent, so QUENTA_DATA_DIR set to nothing falls
    // through to the next choice.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}
}  // namespace

std::filesystem::path resolveDataDirectory(const std::optional<std::filesystem::path>& option) {
    std::filesystem::path directory;
    if (option && !option->empty()) {
        directory = *option;
    } else if (auto fromEnvironment = environmentPath("QUENTA_DATA_DIR")) {
        directory = *fromEnvironment;
    } else if (auto xdg = environmentPath("XDG_DATA_HOME")) {
        directory = *xdg / "quenta";
    } else if (auto home = environmentPath("HOME")) {
        directory = *home / ".local" / "share" / "quenta";
    } else {
        directory = std::filesystem::current_path() / "quenta-data";
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        log("cannot create the data directory " + directory.string() + ": " + ec.message());
        return {};
    }
    // Made absolute so a later change of working directory does not move it; a failure here also
    // yields an empty path.
    return std::filesystem::absolute(directory, ec);
}

std::filesystem::path resourcesDirectory() {
    if (auto fromEnvironment = environmentPath("QUENTA_RESOURCES")) return *fromEnvironment;
    return std::filesystem::path(QUENTA_SOURCE_ROOT) / "resources";
}

std::filesystem::path webDirectory() {
    if (auto fromEnvironment = environmentPath("QUENTA_WEB")) return *fromEnvironment;
    return std::filesystem::path(QUENTA_SOURCE_ROOT) / "web";
}

std::filesystem::path nodeModulesDirectory() {
    if (auto fromEnvironment = environmentPath("QUENTA_NODE_MODULES")) return *fromEnvironment;
    return std::filesystem::path(QUENTA_SOURCE_ROOT) / "node_modules";
}

}  // namespace platform
