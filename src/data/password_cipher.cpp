/*
 * Encrypts and decrypts passwords at rest with AES-256-CBC through the platform crypto helpers, as
 * Base64 text, and adds or strips the mark that tells encrypted values from clear text. The key is
 * looked up on every call: the setting when the environment is installed and has defaults, else
 * the built-in key, so a changed setting applies at once.
 */
#include "data/password_cipher.h"

#include <array>

#include "platform/crypto.h"
#include "platform/environment.h"

namespace data {

namespace {

std::string key() {
    if (platform::Environment::isInstalled() && platform::env().defaults) {
        // A configured key is returned whatever its length; passwordKeyProblem() reports one that
        // is not 32 characters.
        if (auto configured = platform::env().defaults->stringForKey(kPasswordKeySetting))
            return *configured;
    }
    return kBuiltInPasswordKey;
}

constexpr std::array<std::uint8_t, 16> kZeroIV{};

}  // namespace

std::string passwordKeyProblem() {
    const std::string configured = key();
    if (configured.size() == kPasswordKeyLength) return {};
    return std::string("the setting ") + kPasswordKeySetting + " must be " +
           std::to_string(kPasswordKeyLength) + " characters long, not " +
           std::to_string(configured.size()) + "; passwords can neither be stored nor read with it";
}

std::optional<std::string> encryptPassword(const std::string& clearText) {
    const std::string passwordKey = key();
    auto encrypted = platform::crypto::aes256CbcEncrypt(
        platform::crypto::bytesOf(passwordKey), kZeroIV, platform::crypto::bytesOf(clearText));
    if (!encrypted) return std::nullopt;
    return platform::crypto::base64Encode(*encrypted);
}

std::optional<std::string> decryptPassword(const std::string& stored) {
    auto bytes = platform::crypto::base64Decode(stored);
    // Text that is not Base64 is refused before the key is read.
    if (!bytes) return std::nullopt;
    const std::string passwordKey = key();
    auto clear =
        platform::crypto::aes256CbcDecrypt(platform::crypto::bytesOf(passwordKey), kZeroIV, *bytes);
    if (!clear) return std::nullopt;
    return std::string(clear->begin(), clear->end());
}

std::optional<std::string> sealPassword(const std::string& clearText) {
    auto encrypted = encryptPassword(clearText);
    if (!encrypted) return std::nullopt;
    return kSealedPasswordMark + *encrypted;
}

std::optional<std::string> unsealPassword(const std::string& stored, bool* wasSealed) {
    const std::string mark = kSealedPasswordMark;
    // rfind from position 0 only matches at the start, so this is a prefix test.
    const bool sealed = stored.rfind(mark, 0) == 0;
    if (wasSealed) *wasSealed = sealed;
    if (!sealed) return stored;
    // For "{AES}xyz" only "xyz" is decoded and decrypted.
    return decryptPassword(stored.substr(mark.size()));
}

}  // namespace data
