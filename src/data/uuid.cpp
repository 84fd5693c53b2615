/*
 * Builds an identifier from 16 random bytes and forces the version and variant bits. It then
 * writes each byte as two upper-case hexadecimal digits, with a hyphen before bytes 4, 6, 8 and
 * 10.
 */
#include "data/uuid.h"

#include "platform/crypto.h"

std::string SMUUID::GetUUID() {
    auto bytes = platform::crypto::randomBytes(16);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}
