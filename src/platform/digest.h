#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Message digests as raw bytes, over OpenSSL's libcrypto. Pure functions; any thread.
namespace platform::crypto {

// The SHA-256 digest itself (32 bytes), as proof keys of OAuth 2 use it.
std::vector<std::uint8_t> sha256(std::span<const std::uint8_t> bytes);
// HMAC with SHA-1 (20 bytes), as request signatures of OAuth 1.0a use it.
std::vector<std::uint8_t> hmacSha1(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> message);

}  // namespace platform::crypto
