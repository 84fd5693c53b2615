/*
 * Wraps OpenSSL's EVP cipher and digest calls and does Base64 by hand. Encryption and decryption
 * share one routine: it checks the key and IV sizes, runs update then final on a fresh context,
 * and trims the output to what was written. Digests are turned into hex with a digit table the
 * caller chooses, and a failure of the random source throws.
 */
#include "platform/crypto.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace platform::crypto {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Any OpenSSL failure, a bad padding check in the final step of decryption among them, yields
// nothing instead of partial output.
std::optional<Bytes> aes256Cbc(bool encrypt, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input) {
    if (key.size() != 32 || iv.size() != 16) return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // One spare block of room, because padding adds up to 16 bytes: 16 bytes of plaintext become
    // 32 of ciphertext.
    Bytes output(input.size() + 16);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    // Update and final together give the real length; after decryption it is shorter than the
    // input by the padding removed.
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

std::string digestHex(std::span<const std::uint8_t> bytes, const EVP_MD* algorithm,
                      const char* digits) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr);
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so byte 0x3f becomes '3' then 'f', or 'F' with the upper-case table.
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0x0f];
    }
    return text;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::optional<Bytes> aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> plaintext) {
    return aes256Cbc(true, key, iv, plaintext);
}

std::optional<Bytes> aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> ciphertext) {
    // CBC ciphertext is made of whole 16-byte blocks, so empty or partial input is refused before
    // OpenSSL is called.
    if (ciphertext.empty() || ciphertext.size() % 16 != 0) return std::nullopt;
    return aes256Cbc(false, key, iv, ciphertext);
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Each started group of 3 bytes yields 4 characters, so 5 bytes reserve 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Only full groups of three are handled here; one or two leftover bytes go to the padded tail.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero: one leftover byte gives two characters plus "==", and two
        // bytes give three characters plus "=".
        const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string compact;
    // White space may appear anywhere, such as line breaks inside long text, and is dropped before
    // the length check.
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
    }
    if (compact.size() % 4 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = compact[i + j];
            int value;
            if (c == '=') {
                // Padding only at the very end, and at most two characters of it.
                if (i + 4 != compact.size() || j < 2) return std::nullopt;
                value = 0;
                ++padding;
            } else {
                // A character after "=" in the same quartet, as in "QQ=A", is refused.
                if (padding > 0) return std::nullopt;
                // The character's position among the 64 alphabet characters is its 6-bit value.
                const char* found = std::char_traits<char>::find(kAlphabet, 64, c);
                if (found == nullptr) return std::nullopt;
                value = static_cast<int>(found - kAlphabet);
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Each quartet holds 24 bits; one "=" drops the last byte and two drop the last two, so
        // "QQ==" yields one byte.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

std::string md5HexLower(std::span<const std::uint8_t> bytes) {
    return digestHex(bytes, EVP_md5(), "0123456789abcdef");
}
std::string md5HexUpper(std::span<const std::uint8_t> bytes) {
    return digestHex(bytes, EVP_md5(), "0123456789ABCDEF");
}
std::string sha256HexLower(std::span<const std::uint8_t> bytes) {
    return digestHex(bytes, EVP_sha256(), "0123456789abcdef");
}

Bytes randomBytes(std::size_t count) {
    Bytes bytes(count);
    // A count of zero skips the call and returns an empty vector.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the cryptographic random source failed");
    }
    return bytes;
}

}  // namespace platform::crypto
