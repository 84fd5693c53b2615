#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/date.h"

namespace platform {

// Application-wide key-value store, kept as a JSON file in the data directory.
//
// Values are typed (bool, integer, real, text, date, dictionary) and read back leniently the way
// callers expect of such a store: a missing key reads as false, 0, 0.0 or absent. Writes change
// memory only; `synchronize()` writes the whole store to a temporary file and renames it over the
// old one, so a crash leaves either the old or the new file. A file that cannot be read is moved
// aside (its name gains ".damaged-<seconds>"), the reason is kept in `loadError()`, and the store
// starts empty. Safe to use from any thread.
class Defaults {
public:
    using Dictionary = nlohmann::json;  // a JSON object

    explicit Defaults(std::filesystem::path file);
    // Writes a change `synchronizeCoalesced()` left pending.
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void setDate(const std::string& key, Date value);
    void setDictionary(const std::string& key, const Dictionary& value);
    void removeObject(const std::string& key);

    bool hasKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Date> dateForKey(const std::string& key) const;
    std::optional<Dictionary> dictionaryForKey(const std::string& key) const;

    // Writes the store to its file unless the file already holds exactly this content. Returns
    // false (and the reason in `error`) when it cannot.
    bool synchronize(std::string* error = nullptr);
    // For callers that flush many times a second: writes at once unless the store was written
    // less than `coalesceInterval` (real time) ago; such a write is left pending and made by the
    // next call after the interval, by `synchronize()` or at destruction. A crash loses at most
    // the changes of one interval.
    void synchronizeCoalesced();
    void setCoalesceInterval(std::chrono::steady_clock::duration interval) {
        coalesceInterval_ = interval;
    }
    bool hasPendingWrite() const;

    const std::filesystem::path& file() const { return file_; }
    // Why the file found at start could not be read, and where it was moved; empty when it was fine.
    const std::string& loadError() const { return loadError_; }

private:
    void load();
    void set(const std::string& key, const char* type, nlohmann::json value);
    const nlohmann::json* entry(const std::string& key) const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    std::string loadError_;
    std::chrono::steady_clock::duration coalesceInterval_ = std::chrono::seconds(1);
    std::optional<std::chrono::steady_clock::time_point> lastWrite_;
    bool pendingWrite_ = false;
    // What the last successful write put in the file.
    std::string writtenText_;
};

}  // namespace platform
