/*
 * Checks how an activity link is offered by email. With no SMTP server set, it goes to the user's
 * mail program as a mailto URL. With a server set, it is sent through that server with the stored
 * account, and the outcome is shown in an alert. The fixture sets three sharing addresses, and
 * useMailServer stores the server URL, user name, encrypted password and sender address. The
 * server tests run a LocalSmtpServer on loopback to see what arrived, and the last test checks the
 * raw text built by platform::mailText.
 */
#include <gtest/gtest.h>

#include "data/password_cipher.h"
#include "data/sm_defaults.h"
#include "local_smtp_server.h"
#include "sharing/email_sharing.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings.h"
#include "sharing/social_sharing.h"
#include "sharing_fixture.h"

namespace {

constexpr const char* kLink = "https://www.veltrano.com/workouts/98765432";

class EmailSharingTest : public testing_support::SharingFixture {
  protected:
    EmailSharingTest() {
        setPreference(SMDefaults::kEmailSharingAddress1, "a@b.c");
        setPreference(SMDefaults::kEmailSharingAddress2, "friend@example.org");
        setPreference(SMDefaults::kEmailSharingAddress3, "coach+runs@example.org");
    }
    void useMailServer(const std::string& url) {
        defaults().setString(sharing::kSmtpServerUrlKey, url);
        defaults().setString(sharing::kSmtpUsernameKey, "runner");
        // The password is stored through data::encryptPassword, while the AUTH PLAIN check below
        // expects the plain text, so the sender must decrypt it before logging in.
        defaults().setString(sharing::kSmtpPasswordKey, *data::encryptPassword("mail secret"));
        defaults().setString(sharing::kSmtpFromAddressKey, "runner@example.org");
    }
    std::shared_ptr<platform::ui::AlertView> frontAlert() const {
        return platform::ui::Application::shared().frontAlert();
    }
};

TEST_F(EmailSharingTest, WithoutAMailServerTheUsersMailProgramGetsTheMessage) {
    SMEmailSharing::shared().offer(kLink);
    // Only the second and third addresses appear, joined by a comma. Every reserved character is
    // percent-encoded, so @ becomes %40 and + becomes %2B.
    EXPECT_EQ(lastOpenedURL(),
              "mailto:friend%40example.org,coach%2Bruns%40example.org?body=Check%20out%20my%20"
              "latest%20activity%2C%20completed%20using%20%23VeltranoGPS%20Fitness%20Tracker%20"
              "https%3A%2F%2Fwww.veltrano.com%2Fworkouts%2F98765432");
    // Handing the message to the mail program shows no alert.
    EXPECT_EQ(frontAlert(), nullptr);
}

TEST_F(EmailSharingTest, TheUsersMailServerReceivesTheMessageWithTheAccount) {
    testing_support::LocalSmtpServer mailServer;
    useMailServer(mailServer.url());

    SMEmailSharing::shared().offer(kLink);
    // The send finishes later, so pump runs until the status alert shows up.
    ASSERT_TRUE(pump([&] { return frontAlert() != nullptr; }));
    EXPECT_EQ(frontAlert()->title(), sharing::kMailStatusTitle);
    EXPECT_EQ(frontAlert()->message(), sharing::kMailSentResult);

    const auto messages = mailServer.messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto& message = messages.front();
    EXPECT_EQ(message.from, "runner@example.org");
    EXPECT_EQ(message.recipients,
              (std::vector<std::string>{"friend@example.org", "coach+runs@example.org"}));
    // AUTH PLAIN carries an empty authorization id, NUL, user, NUL, password: 1 + 6 + 1 + 11 = 19
    // bytes. The explicit length keeps the embedded NULs, which the plain C-string constructor
    // would stop at.
    EXPECT_EQ(message.authentication, std::string("\0runner\0mail secret", 19));
    // The test server joins received lines with a bare LF, so headers are searched with \n. The
    // subject line is present but empty.
    EXPECT_NE(message.data.find("\nSubject: \n"), std::string::npos) << message.data;
    // The body, after the blank line that ends the headers, is the text
    // SMSocialSharing::facebookPost builds for the link.
    EXPECT_NE(message.data.find("\n\n" + SMSocialSharing::facebookPost(kLink) + "\n"),
              std::string::npos)
        << message.data;
    // A mail sent through the server must not also open the mail program.
    EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());
}

TEST_F(EmailSharingTest, AMailServerThatCannotBeReachedIsReportedAsFailed) {
    // Port 1 on loopback is expected to refuse the connection, so the send has to end in the
    // failed result.
    useMailServer("smtp://127.0.0.1:1");
    SMEmailSharing::shared().offer(kLink);
    ASSERT_TRUE(pump([&] { return frontAlert() != nullptr; }));
    EXPECT_EQ(frontAlert()->message(), sharing::kMailFailedResult);
}

TEST(MailTextTest, HeadersCannotBeSmuggledInAndLinesEndInCrlf) {
    // The sender carries a CRLF followed by a second header, and the subject and body contain bare
    // LFs.
    platform::MailMessage message{"me@example.org\r\nBcc: evil@example.org",
                                  {"you@example.org"},
                                  "hi\nthere",
                                  "line one\nline two"};
    // The date is passed in so that the whole text is fixed.
    const std::string text = platform::mailText(message, "Sun, 13 Dec 2026 13:00:00 +0000");
    // Each CR and LF inside a header becomes a space, which is why two spaces come before Bcc.
    // Body lines get CRLF endings, the last one included.
    EXPECT_EQ(text,
              "Date: Sun, 13 Dec 2026 13:00:00 +0000\r\n"
              "From: me@example.org  Bcc: evil@example.org\r\n"
              "To: you@example.org\r\n"
              "Subject: hi there\r\n"
              "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n\r\n"
              "line one\r\nline two\r\n");
}

}  // namespace
