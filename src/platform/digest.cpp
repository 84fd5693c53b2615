/*
 * Computes SHA-256 and HMAC-SHA1 with OpenSSL's one-shot calls, each writing into a buffer of the
 * largest digest size and then cutting it to the length OpenSSL reports.
 */
#include "platform/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace platform::crypto {

std::vector<std::uint8_t> sha256(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    digest.resize(length);
    return digest;
}

std::vector<std::uint8_t> hmacSha1(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> message) {
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // HMAC takes the key length as an int, hence the cast.
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), message.data(), message.size(),
         digest.data(), &length);
    digest.resize(length);
    return digest;
}

}  // namespace platform::crypto
