/*
 * Reads and writes a preference's value through the password cipher, and links the preference to
 * its owning profile. Absent and empty values never pass through the cipher, so an empty value is
 * stored and read back as empty.
 */
#include "data/preferences.h"

#include "data/password_cipher.h"
#include "data/profile.h"

std::shared_ptr<SMProfile> SMPreferences::parentProfile() const {
    return toOne<SMProfile>(kParentProfile);
}
void SMPreferences::setParentProfile(const std::shared_ptr<SMProfile>& value) {
    setObjectAt(kParentProfile, value);
}

void SMPreferences::encrypt() {
    const auto clear = value();
    if (!clear || clear->empty()) return;
    setValue(data::encryptPassword(*clear));
}

void SMPreferences::decrypt() {
    const auto stored = value();
    if (!stored || stored->empty()) return;
    setValue(data::decryptPassword(*stored));
}

std::optional<std::string> SMPreferences::decryptedValue() const {
    const auto stored = value();
    // An absent or empty value is returned as stored, without calling the cipher.
    if (!stored || stored->empty()) return stored;
    return data::decryptPassword(*stored);
}

bool SMPreferences::setValueEncrypting(const std::string& clearText) {
    // Empty text is stored as it is, so it cannot fail. Any other text goes through
    // encryptPassword, whose empty result leaves the record untouched.
    const auto stored = clearText.empty() ? std::optional<std::string>(clearText)
                                          : data::encryptPassword(clearText);
    if (!stored) return false;
    setValue(stored);
    return true;
}
