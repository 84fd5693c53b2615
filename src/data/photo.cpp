/*
 * Links a photo to its location and activity and manages the file that holds its image. The file
 * is named by the uuid inside the environment's data directory, written atomically through the
 * platform helper, read back whole and decoded on demand, and removed once the record's deletion
 * is saved.
 */
#include "data/photo.h"

#include <fstream>
#include <sstream>

#include "data/activity.h"
#include "data/gps_data.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"

std::shared_ptr<SMGPSData> SMPhoto::location() const {
    return toOne<SMGPSData>(kLocation);
}
void SMPhoto::setLocation(const std::shared_ptr<SMGPSData>& value) {
    setObjectAt(kLocation, value);
}
std::shared_ptr<SMActivity> SMPhoto::parentActivity() const {
    return toOne<SMActivity>(kParentActivity);
}
void SMPhoto::setParentActivity(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kParentActivity, value);
}

std::optional<std::filesystem::path> SMPhoto::dataFileOf(const std::string& name) {
    // An empty name, or any character outside letters, digits and hyphen, such as a slash or a
    // dot, gives no path.
    const bool plain =
        !name.empty() &&
        name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") ==
            std::string::npos;
    const auto& directory = platform::env().dataDirectory;
    if (!plain || directory.empty()) return std::nullopt;
    return directory / name;
}

bool SMPhoto::saveDataOf(const std::string& uuid, const std::string& bytes, std::string* error) {
    const auto file = dataFileOf(uuid);
    if (!file) {
        if (error) *error = "the photo has no usable identifier for its file";
        return false;
    }
    return platform::writeFileAtomically(*file, bytes, error);
}

std::optional<std::string> SMPhoto::loadData() const {
    const auto file = dataFile();
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    // A missing or unreadable file gives nothing; an empty file gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<platform::Image> SMPhoto::loadImage() const {
    const auto bytes = loadData();
    if (!bytes) return std::nullopt;
    return platform::decodeImage(*bytes);
}

void SMPhoto::didSaveDeletion() {
    if (const auto file = dataFile()) {
        // The error_code overload keeps a failed or needless removal from throwing.
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
    }
}
