#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMProfile;

// One named setting of a profile, its value as text.
class SMPreferences : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::Preferences;
    enum Attribute : std::size_t {
        kName = data::kCommonAttributeCount,
        kValue,
        kParentProfile,
    };

    SMPreferences() : ManagedObject(kEntity) {}

    std::optional<std::string> name() const { return stringAt(kName); }
    void setName(const std::optional<std::string>& value) { setStringAt(kName, value); }
    std::optional<std::string> value() const { return stringAt(kValue); }
    void setValue(const std::optional<std::string>& value) { setStringAt(kValue, value); }
    std::shared_ptr<SMProfile> parentProfile() const;
    void setParentProfile(const std::shared_ptr<SMProfile>& value);

    // For preferences that hold a password. `encrypt` replaces a clear-text value with its
    // stored form and `decrypt` turns it back (a value that does not decrypt becomes absent);
    // both leave an absent or empty value alone. Between the two the record holds clear text,
    // so nothing may save the context in between: prefer the two helpers below, which never
    // put clear text in the record.
    void encrypt();
    void decrypt();
    std::optional<std::string> decryptedValue() const;
    // False, leaving the stored value as it was, when the text cannot be encrypted.
    bool setValueEncrypting(const std::string& clearText);
};
