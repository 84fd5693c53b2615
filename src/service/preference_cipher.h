#pragma once

#include <optional>
#include <string>

// The encryption of preference values that hold a password (the training-log account): AES-256
// in CBC mode, an all-zero initialisation vector, PKCS#7 padding, stored as Base64. The key is
// the 32 UTF-8 bytes of the setting "preferences_encryption_key", whose default keeps the values
// stored by earlier releases readable. Pure apart from reading that setting; any thread.
inline constexpr const char* kPreferenceEncryptionKeySetting = "preferences_encryption_key";

// The stored text of `clearText`; empty stays empty.
std::string encryptPreferenceValue(const std::string& clearText);
// The clear text of a stored value; empty stays empty; nothing when it does not decrypt.
std::optional<std::string> decryptPreferenceValue(const std::string& storedText);
