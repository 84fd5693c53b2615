/*
 * Tests platform::crypto: AES-256-CBC encryption and decryption with padding, base64 encoding and
 * decoding, and MD5 digests written as hex. Expected values are fixed vectors compared as hex or
 * plain text, and each refusal is checked as an empty result.
 */
#include <gtest/gtest.h>

#include "platform/crypto.h"

namespace crypto = platform::crypto;

namespace {

crypto::Bytes fromHex(const std::string& hex) {
    crypto::Bytes bytes;
    // Reads two hex digits at a time; an odd trailing digit is dropped because the loop needs both
    // digits.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string toHex(const crypto::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (auto b : bytes) {
        // High nibble first, then low, in lowercase.
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
const auto kKey = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const auto kIv = fromHex("000102030405060708090a0b0c0d0e0f");
const auto kPlain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
// The vector gives ciphertext only for the two input blocks, 64 hex digits, so the padding block
// is left uncompared.
const std::string kCipherPrefix = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d";

TEST(CryptoTest, AesMatchesKnownAnswerVectorAndPadsAWholeBlock) {
    const auto cipher = crypto::aes256CbcEncrypt(kKey, kIv, kPlain);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 48u) << "PKCS#7 adds a whole block to block-aligned input";
    EXPECT_EQ(toHex(*cipher).substr(0, 64), kCipherPrefix);
    // Decryption strips the padding and returns the original 32 bytes.
    EXPECT_EQ(crypto::aes256CbcDecrypt(kKey, kIv, *cipher), kPlain);
}

TEST(CryptoTest, AesRoundTripsOddLengthsAndRejectsBadInput) {
    const crypto::Bytes zeroIv(16, 0);
    // Plaintexts of 0, 1, 11 and 33 bytes give 16, 16, 16 and 48 bytes of ciphertext, since
    // padding always adds 1 to 16 bytes.
    for (const std::string& text : std::vector<std::string>{"", "a", "pass<word>&", std::string(33, 'x')}) {
        const auto cipher = crypto::aes256CbcEncrypt(kKey, zeroIv, crypto::bytesOf(text));
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size() % 16, 0u);
        const auto plain = crypto::aes256CbcDecrypt(kKey, zeroIv, *cipher);
        ASSERT_TRUE(plain);
        EXPECT_EQ(std::string(plain->begin(), plain->end()), text);
    }
    // A 31-byte key is refused.
    EXPECT_FALSE(crypto::aes256CbcEncrypt(crypto::Bytes(31, 1), zeroIv, kPlain)) << "short key";
    EXPECT_FALSE(crypto::aes256CbcDecrypt(kKey, zeroIv, crypto::Bytes(15, 0))) << "not whole blocks";
    const auto cipher = crypto::aes256CbcEncrypt(kKey, zeroIv, crypto::bytesOf("secret"));
    EXPECT_FALSE(crypto::aes256CbcDecrypt(crypto::Bytes(32, 7), zeroIv, *cipher)) << "wrong key fails the padding";
}

TEST(CryptoTest, Base64FollowsRfc4648) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(crypto::base64Encode(crypto::bytesOf(plain)), encoded);
        const auto decoded = crypto::base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // Bytes fb ff encode with '+' and '/', the standard alphabet's last two characters, not
    // URL-safe ones.
    EXPECT_EQ(crypto::base64Encode(fromHex("fbff")), "+/8=");
    // A line break inside the text is skipped while decoding.
    EXPECT_TRUE(crypto::base64Decode("Zm9v\nYmFy"));
    // Refused: a length that is not a multiple of four, a character outside the alphabet, three
    // padding characters, padding followed by more data, and padding before a data character.
    for (const char* broken : {"Zm9", "Zm9v!===", "Z===", "Zg==Zg==", "Z=g="}) {
        EXPECT_FALSE(crypto::base64Decode(broken)) << broken;
    }
}

TEST(CryptoTest, Md5InBothCases) {
    // Lowercase digests of an empty input and of a fixed sentence.
    EXPECT_EQ(crypto::md5HexLower(crypto::bytesOf("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(crypto::md5HexLower(crypto::bytesOf("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
    // The same digest as the line above, in uppercase.
    EXPECT_EQ(crypto::md5HexUpper(crypto::bytesOf("The quick brown fox jumps over the lazy dog")),
              "9E107D9D372BB6826BD81D3542A419D6");
}

}  // namespace
