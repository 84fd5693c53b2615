/*
 * Encrypts preference values with AES-256-CBC under a key from the defaults and a fixed IV, and
 * stores the result as Base64; decryptPreferenceValue reverses each step.
 */
#include "service/preference_cipher.h"

#include <array>

#include "platform/crypto.h"
#include "platform/environment.h"

namespace {

constexpr const char* kDefaultEncryptionKey = "Q7V2M9K4T1X8R5N3B6W0Z2P4L7C9D1F5";
// One block of 16 bytes, the same on both sides, so stored values decrypt with it.
constexpr std::array<std::uint8_t, 16> kZeroIv{};

// A stored key is used only when it has exactly 32 characters, which gives the 32 bytes AES-256
// takes; otherwise the built-in default is used.
std::string encryptionKey() {
    auto key = platform::env().defaults->stringForKey(kPreferenceEncryptionKeySetting);
    return key && key->size() == 32 ? *key : std::string(kDefaultEncryptionKey);
}

}  // namespace

std::string encryptPreferenceValue(const std::string& clearText) {
    // Empty text bypasses the cipher in both directions, so it round-trips as empty.
    if (clearText.empty()) return {};
    const std::string key = encryptionKey();
    const auto encrypted = platform::crypto::aes256CbcEncrypt(
        platform::crypto::bytesOf(key), kZeroIv, platform::crypto::bytesOf(clearText));
    // If encryption fails, the stored text is empty, which decrypts to an empty string.
    return encrypted ? platform::crypto::base64Encode(*encrypted) : std::string();
}

std::optional<std::string> decryptPreferenceValue(const std::string& storedText) {
    if (storedText.empty()) return std::string();
    const auto bytes = platform::crypto::base64Decode(storedText);
    // Text that is not valid Base64, or that fails to decrypt, gives nullopt rather than an empty
    // string.
    if (!bytes) return std::nullopt;
    const std::string key = encryptionKey();
    const auto clear =
        platform::crypto::aes256CbcDecrypt(platform::crypto::bytesOf(key), kZeroIv, *bytes);
    if (!clear) return std::nullopt;
    return std::string(clear->begin(), clear->end());
}
