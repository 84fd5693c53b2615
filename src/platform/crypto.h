#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Cryptographic helpers over OpenSSL's libcrypto. Pure functions; any thread.
namespace platform::crypto {

using Bytes = std::vector<std::uint8_t>;

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// AES-256 in CBC mode with PKCS#7 padding. `key` must be 32 bytes and `iv` 16 bytes; otherwise,
// or when the ciphertext is not valid (wrong length, bad padding), the result is empty.
std::optional<Bytes> aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> plaintext);
std::optional<Bytes> aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> ciphertext);

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). Decoding ignores white space
// and gives nothing for text that is not Base64.
std::string base64Encode(std::span<const std::uint8_t> bytes);
std::optional<Bytes> base64Decode(std::string_view text);

// The MD5 digest of the bytes as 32 hexadecimal digits.
std::string md5HexLower(std::span<const std::uint8_t> bytes);
std::string md5HexUpper(std::span<const std::uint8_t> bytes);
// The SHA-256 digest of the bytes as 64 hexadecimal digits.
std::string sha256HexLower(std::span<const std::uint8_t> bytes);

// Bytes from the operating system's cryptographic random source.
Bytes randomBytes(std::size_t count);

}  // namespace platform::crypto
