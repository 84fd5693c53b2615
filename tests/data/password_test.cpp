/*
 * Tests how passwords are sealed before they are stored: preference values, profile passwords and
 * account passwords kept in the key-value defaults, all through the cipher whose key is read from
 * a setting. The fixture makes a profile with an encrypted password preference and reads the
 * defaults file back as text. This lets the tests check that clear text never reaches the store,
 * the file or the log. Other tests cover values that do not decrypt, clear values left by older
 * versions, a key of the wrong length that must refuse every write, the default profile's password
 * and random new account passwords.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/password_cipher.h"
#include "data/profile_dao.h"
#include "platform/log.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class PasswordTest : public StoreTest {
protected:
    // Builds a preference under the password name on a new profile and encrypts its value in
    // place, so value() afterwards returns the sealed text rather than clearText.
    std::shared_ptr<SMPreferences> passwordPreference(const std::string& clearText) {
        auto profile = dao.createProfileWithError();
        auto preference = dao.createPreferenceWithError();
        preference->setName("veltrano_password");
        preference->setValue(clearText);
        preference->encrypt();
        profile->addPreferencesObject(preference);
        return preference;
    }
    std::string defaultsFileText() {
        // Synchronize first so values set in memory are written to the file before it is read;
        // without it a search for clear text could pass on a stale file.
        environment.environment().defaults->synchronize();
        std::ifstream in(environment.environment().defaults->file());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    SMProfileDAO dao;
};

TEST_F(PasswordTest, DecryptCopyEncryptLeavesTheStoredValueAsItWas) {
    // The cases cover plain ASCII, non-ASCII text with spaces, a value of exactly 16 bytes and a
    // single character, so several lengths go through the same round trip.
    for (const std::string clear : {"s3cret", "pässwörd with spaces", "exactly-16-bytes", "x"}) {
        auto preference = passwordPreference(clear);
        const auto stored = preference->value();
        ASSERT_TRUE(stored.has_value());
        EXPECT_NE(*stored, clear);
        // Base64 text always has a length that is a multiple of 4, so this checks that the stored
        // form is encoded text and not raw bytes.
        EXPECT_EQ(stored->size() % 4, 0u) << "Base64 text";

        // Decrypting and then encrypting again must give back the exact stored text, so encryption
        // with one key is deterministic; a different cipher text each call would fail the
        // comparison with stored below.
        preference->decrypt();
        const auto copy = preference->value();
        preference->encrypt();
        EXPECT_EQ(copy, clear);
        EXPECT_EQ(preference->value(), stored);
        // decryptedValue returns the clear text while value() keeps the sealed form.
        EXPECT_EQ(preference->decryptedValue(), clear);
    }
}

TEST_F(PasswordTest, EdgeValues) {
    // An empty value stays empty through encryption and decryption, and an absent value stays
    // absent, so neither turns into cipher text.
    auto preference = passwordPreference("");
    EXPECT_EQ(preference->value(), "") << "an empty value stays empty";
    preference->decrypt();
    EXPECT_EQ(preference->value(), "");
    preference->setValue(std::nullopt);
    preference->encrypt();
    EXPECT_EQ(preference->value(), std::nullopt);

    // Words that are not Base64, and four characters that are well-formed Base64 but not a sealed
    // value, both decrypt to absent rather than to the input or to garbage.
    for (const char* notEncrypted : {"plain words", "QUJD"}) {
        preference->setValue(notEncrypted);
        preference->decrypt();
        EXPECT_EQ(preference->value(), std::nullopt) << notEncrypted << " does not decrypt";
    }
}

TEST_F(PasswordTest, KeyComesFromTheSettingWithTheBuiltInDefault) {
    // Encrypting before the setting is set uses the built-in key, so setting the same key
    // explicitly must give identical cipher text.
    const auto withBuiltIn = data::encryptPassword("secret");
    auto& defaults = *environment.environment().defaults;
    defaults.setString(data::kPasswordKeySetting, data::kBuiltInPasswordKey);
    EXPECT_EQ(data::encryptPassword("secret"), withBuiltIn);
    // A different 32-character key changes the output, decrypts its own output, and cannot recover
    // a value sealed with the built-in key.
    defaults.setString(data::kPasswordKeySetting, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    const auto withOther = data::encryptPassword("secret");
    ASSERT_TRUE(withOther.has_value());
    EXPECT_NE(withOther, withBuiltIn);
    EXPECT_EQ(data::decryptPassword(*withOther), "secret");
    EXPECT_NE(data::decryptPassword(*withBuiltIn), "secret");
    // A key that is not 32 characters makes encryption return no value instead of falling back to
    // the built-in key.
    defaults.setString(data::kPasswordKeySetting, "too short");
    EXPECT_EQ(data::encryptPassword("secret"), std::nullopt);
}

// After the save, the password column is read straight from the database file, bypassing the
// context, so the test sees what is really stored.
TEST_F(PasswordTest, ProfilePasswordNeverReachesTheStoreInClearText) {
    auto profile = dao.createProfileWithError();
    profile->setEmail("me@example.org");
    profile->setPassword("hunter22");
    ASSERT_TRUE(dao.saveUpdates());
    SQLite::Database raw(storeFile().string(), SQLite::OPEN_READWRITE);
    const std::string stored = raw.execAndGet("SELECT password FROM SMProfile").getString();
    EXPECT_EQ(stored.find("hunter22"), std::string::npos);
    // The in-memory profile still hands back the clear password.
    EXPECT_EQ(profile->password(), "hunter22");

    // A password an older version stored in clear still reads.
    raw.exec("UPDATE SMProfile SET password = 'legacy', z_version = z_version + 1");
    // Resetting the context drops cached objects, so the next fetch reads the row the raw UPDATE
    // just wrote.
    context()->reset();
    EXPECT_EQ(dao.getProfileListWithError().at(0)->password(), "legacy");
}

TEST_F(PasswordTest, AccountPasswordsAreKeptSealedInTheKeyValueStore) {
    std::string logged;
    // Every log line written while storing is captured, and the earlier sink is put back before
    // any assertion can end the test early.
    auto previous = platform::setLogSink([&](std::string_view line) { logged += line; });
    SMProfileDAO::storeAccountPassword("me@example.org", "typed-by-user");
    platform::setLogSink(previous);
    EXPECT_EQ(SMProfileDAO::accountPassword("me@example.org"), "typed-by-user");
    EXPECT_EQ(defaultsFileText().find("typed-by-user"), std::string::npos);
    EXPECT_EQ(logged.find("typed-by-user"), std::string::npos);
    // An address that was never stored reads as absent.
    EXPECT_EQ(SMProfileDAO::accountPassword("other@example.org"), std::nullopt);

    // Left in clear by an older version: read as it is, then sealed.
    environment.environment().defaults->setString(
        SMProfileDAO::accountPasswordKey("old@example.org"), "old-clear");
    // The first read returns the clear value as it is and seals it; the defaults file then lacks
    // the clear text, and a second read decrypts the sealed form to the same value.
    EXPECT_EQ(SMProfileDAO::accountPassword("old@example.org"), "old-clear");
    EXPECT_EQ(defaultsFileText().find("old-clear"), std::string::npos);
    EXPECT_EQ(SMProfileDAO::accountPassword("old@example.org"), "old-clear");
}

TEST_F(PasswordTest, DefaultProfileIsMadeOnceWithThePasswordFromTheSetting) {
    environment.environment().defaults->setString(SMProfileDAO::kDefaultProfilePasswordSetting,
                                                  "configured-password");
    auto profile = dao.createDefaultProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->email(), SMProfileDAO::kDefaultProfileEmail);
    EXPECT_EQ(profile->password(), "configured-password");
    ASSERT_TRUE(dao.saveUpdates());
    // Once a default profile exists, a second call returns null, so the default profile is made
    // only once.
    EXPECT_EQ(dao.createDefaultProfile(), nullptr);
    EXPECT_EQ(dao.findDefaultProfile(), profile);
    EXPECT_EQ(dao.getProfileListWithError().size(), 1u);
    EXPECT_EQ(SMProfileDAO::accountPassword(SMProfileDAO::kDefaultProfileEmail),
              "configured-password");
    const std::string text = defaultsFileText();
    const auto first = text.find("configured-password");
    // The setting itself is the only place the clear password may appear in the defaults file, so
    // a second occurrence means the account password was written unsealed.
    EXPECT_EQ(text.find("configured-password", first + 1), std::string::npos)
        << "only the setting holds it in clear";
}

TEST_F(PasswordTest, NewAccountPasswordsAreRandom) {
    const auto first = SMProfileDAO::makeNewAccountPassword();
    const auto second = SMProfileDAO::makeNewAccountPassword();
    // A new account password is 32 lowercase hex digits, and two calls must differ, so the value
    // is not fixed.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, second);
}

TEST_F(PasswordTest, AKeyOfTheWrongLengthNeverReplacesAStoredPassword) {
    auto& defaults = *environment.environment().defaults;
    // An empty problem string means the current key is usable; no key setting is made yet, so the
    // built-in key is the one checked.
    EXPECT_EQ(data::passwordKeyProblem(), "") << "the built-in key";
    auto profile = dao.createProfileWithError();
    profile->setEmail("me@example.org");
    ASSERT_TRUE(profile->setPassword("hunter22"));
    auto preference = passwordPreference("s3cret");
    ASSERT_TRUE(SMProfileDAO::storeAccountPassword("me@example.org", "typed-by-user"));
    ASSERT_TRUE(dao.saveUpdates());
    const auto accountKey = SMProfileDAO::accountPasswordKey("me@example.org");
    // The sealed forms are kept as they are now, so each failed write below can be shown to leave
    // them unchanged.
    const data::Value storedProfilePassword = profile->valueAt(SMProfile::kPassword);
    const auto storedPreference = preference->value();
    const auto storedAccount = defaults.stringForKey(accountKey);

    // One key is shorter than 32 characters and the other is 33, so both sides of the length rule
    // are tried.
    for (const char* key : {"too short", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}) {
        SCOPED_TRACE(key);
        defaults.setString(data::kPasswordKeySetting, key);
        EXPECT_NE(data::passwordKeyProblem().find("must be 32 characters long"), std::string::npos);
        // Each setter reports failure and leaves the earlier sealed value in place, neither
        // clearing it nor storing the new text.
        EXPECT_FALSE(profile->setPassword("new password"));
        EXPECT_FALSE(preference->setValueEncrypting("new password"));
        EXPECT_FALSE(SMProfileDAO::storeAccountPassword("me@example.org", "new password"));
        EXPECT_EQ(profile->valueAt(SMProfile::kPassword), storedProfilePassword);
        EXPECT_EQ(preference->value(), storedPreference);
        EXPECT_EQ(defaults.stringForKey(accountKey), storedAccount);
    }
    // A key of exactly 32 characters clears the problem again.
    defaults.setString(data::kPasswordKeySetting, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(data::passwordKeyProblem(), "");
}

}  // namespace
