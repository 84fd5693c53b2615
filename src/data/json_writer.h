#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/managed_object.h"

// A value to write as JSON: plain JSON, a stored record (written in its JSON form), or an array
// or object mixing both. Records are held, not copied: write on the records' thread.
class SMJSONValue {
  public:
    using Array = std::vector<SMJSONValue>;
    using Object = std::vector<std::pair<std::string, SMJSONValue>>;

    SMJSONValue(nlohmann::json value) : value_(std::move(value)) {}
    SMJSONValue(std::shared_ptr<const data::ManagedObject> entity) : value_(std::move(entity)) {}
    template <class Entity>
    requires std::derived_from<Entity, data::ManagedObject> SMJSONValue(
        std::shared_ptr<Entity> entity)
        : value_(std::shared_ptr<const data::ManagedObject>(std::move(entity))) {}
    static SMJSONValue array(Array items) { return SMJSONValue(std::move(items)); }
    static SMJSONValue object(Object members) { return SMJSONValue(std::move(members)); }

    const std::variant<nlohmann::json, std::shared_ptr<const data::ManagedObject>, Array, Object>&
    value() const {
        return value_;
    }

  private:
    explicit SMJSONValue(Array items) : value_(std::move(items)) {}
    explicit SMJSONValue(Object members) : value_(std::move(members)) {}

    std::variant<nlohmann::json, std::shared_ptr<const data::ManagedObject>, Array, Object> value_;
};

// Writes values as JSON text. In the ordinary mode a record is written in its full form, in
// entity mode in its short form; either way the members of the form whose value is the absent
// marker (ManagedObject::nilSaveObject) are left out, while a null elsewhere is written as null.
// The human-readable mode puts each member on a line of its own, indented by two spaces per level,
// with " : " between key and value. Numbers that are not finite cannot be written. Failures return
// nothing with the reason in `error`.
class SMJSONWriter {
  public:
    static constexpr const char* kUnsupportedObjectError =
        "JSON serialisation not supported for %@";

    bool humanReadable() const { return humanReadable_; }
    void setHumanReadable(bool value) { humanReadable_ = value; }
    bool entityMode() const { return entityMode_; }
    void setEntityMode(bool value) { entityMode_ = value; }

    std::optional<std::string> stringWithObject(const SMJSONValue& value,
                                                std::string* error = nullptr) const;

    // The value written compactly in entity mode.
    static std::optional<std::string> JSONFragmentAsEntity(const SMJSONValue& value,
                                                           std::string* error = nullptr);

  private:
    // The value with every record replaced by its form, absent members left out.
    std::optional<nlohmann::json> resolve(const SMJSONValue& value, std::string* error) const;
    bool write(const nlohmann::json& value, int depth, std::string& out, std::string* error) const;
    void newLine(int depth, std::string& out) const;

    bool humanReadable_ = false;
    bool entityMode_ = false;
};
