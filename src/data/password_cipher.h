#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace data {

// Setting that holds the key used for passwords at rest: 32 characters (the AES-256 key is their
// bytes). Without the setting the built-in key applies; changing it makes values stored with the
// old key unreadable, so it is set once per installation if at all.
inline constexpr const char* kPasswordKeySetting = "password_encryption_key";
inline constexpr const char* kBuiltInPasswordKey = "QN4TR8VX2KLM7PZD5WJ3HC9YB6GF1ESA";
inline constexpr std::size_t kPasswordKeyLength = 32;

// Why the key setting cannot be used (it is not 32 bytes long); empty when it can, or when it
// is not set. Start-up refuses to run with such a key rather than lose passwords to it.
std::string passwordKeyProblem();

// AES-256-CBC with an all-zero IV and PKCS#7 padding, as standard Base64 text. The same clear
// text always gives the same stored text, which callers compare. Nothing when the key setting
// is not 32 bytes long.
std::optional<std::string> encryptPassword(const std::string& clearText);
// Nothing when `stored` is not Base64 or does not decrypt with the key.
std::optional<std::string> decryptPassword(const std::string& stored);

// Passwords kept where older versions stored clear text carry this mark before the encrypted
// form, so the two can be told apart when read.
inline constexpr const char* kSealedPasswordMark = "{AES}";
std::optional<std::string> sealPassword(const std::string& clearText);
// The clear text of a sealed value; an unmarked value is clear text already and is returned as
// it is, with `wasSealed` false.
std::optional<std::string> unsealPassword(const std::string& stored, bool* wasSealed = nullptr);

}  // namespace data
