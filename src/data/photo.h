#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"
#include "platform/image.h"

class SMActivity;
class SMGPSData;

// A photo taken while recording. The image lives in a file named by the uuid, not in `data`.
class SMPhoto : public data::ManagedObject {
  public:
    static constexpr data::EntityKind kEntity = data::EntityKind::Photo;
    enum Attribute : std::size_t {
        kData = data::kCommonAttributeCount,
        kOrient,
        kLocation,
        kParentActivity,
    };

    SMPhoto() : ManagedObject(kEntity) {}

    std::optional<std::string> data() const { return stringAt(kData); }
    void setData(const std::optional<std::string>& value) { setStringAt(kData, value); }
    std::int64_t orient() const { return integerAt(kOrient); }
    void setOrient(std::int64_t value) { setValueAt(kOrient, data::Value(value)); }
    std::shared_ptr<SMGPSData> location() const;
    void setLocation(const std::shared_ptr<SMGPSData>& value);
    std::shared_ptr<SMActivity> parentActivity() const;
    void setParentActivity(const std::shared_ptr<SMActivity>& value);

    // The photo's file: the data directory and the uuid as its name. Nothing when the uuid is
    // not a plain identifier (letters, digits and hyphens), so a record read from outside can
    // never name a file elsewhere.
    std::optional<std::filesystem::path> dataFile() const { return dataFileOf(uuid()); }
    // Replaces the file's bytes atomically. False (reason in `error`) when it cannot.
    bool saveData(const std::string& bytes, std::string* error = nullptr) const {
        return saveDataOf(uuid(), bytes, error);
    }
    // The same for the photo that has, or is about to have, this uuid: a record taking in a new
    // uuid and image writes the file first, so a file that cannot be written changes nothing.
    static std::optional<std::filesystem::path> dataFileOf(const std::string& uuid);
    static bool saveDataOf(const std::string& uuid, const std::string& bytes,
                           std::string* error = nullptr);
    // The file's bytes, or nothing when there is no file.
    std::optional<std::string> loadData() const;
    std::optional<platform::Image> loadImage() const;

  protected:
    // Once the record's deletion is stored, its file goes too.
    void didSaveDeletion() override;
};
