/*
 * Checks the gzip helpers and the HTTP URL reader. Compressing then decompressing must give back
 * the input, and decompress must return nullopt for input that is not gzip, is cut short or would
 * inflate past a byte limit. Each URL in a table goes through parseHttpUrl, which must fill every
 * field as expected, and mayCarryCredentials must allow or refuse it as listed.
 */
#include <gtest/gtest.h>

#include "platform/gzip.h"
#include "platform/url.h"

namespace {

TEST(GzipTest, RoundTripsAndRefusesDamagedOrOversizedStreams) {
    const std::string text(100000, 'q');
    const auto packed = platform::gzip::compress(text);
    // 100000 identical bytes must pack to under 10000 bytes, which an uncompressed stream could
    // not reach.
    EXPECT_LT(packed.size(), text.size() / 10);
    EXPECT_EQ(platform::gzip::decompress(packed), text);
    EXPECT_EQ(platform::gzip::decompress(platform::gzip::compress("")), "");

    EXPECT_EQ(platform::gzip::decompress("not gzip at all"), std::nullopt);
    EXPECT_EQ(platform::gzip::decompress(packed.substr(0, packed.size() / 2)), std::nullopt)
        << "cut short";
    // The second argument caps the inflated size: 100000 bytes against a cap of 1000 must give
    // nullopt, not a truncated result.
    EXPECT_EQ(platform::gzip::decompress(packed, 1000), std::nullopt)
        << "inflates beyond the limit";
}

TEST(UrlTest, ReadsHttpUrlsOnly) {
    struct Case {
        const char* text;
        std::optional<platform::Url> expected;
    };
    for (const auto& c :
         {Case{"https://www.veltrano.com/vlwebservices/service.asmx",
               platform::Url{"https", "www.veltrano.com", 443, "/vlwebservices/service.asmx"}},
          Case{"http://127.0.0.1:8080/a?b=c", platform::Url{"http", "127.0.0.1", 8080, "/a?b=c"}},
          Case{"HTTP://Example.org", platform::Url{"http", "Example.org", 80, "/"}},
          Case{"ftp://example.org/x", std::nullopt}, Case{"example.org/x", std::nullopt},
          Case{"", std::nullopt}, Case{"http://", std::nullopt}}) {
        const auto url = platform::parseHttpUrl(c.text);
        // ASSERT ends the case before the field checks read an empty optional. The expected values
        // show port 443 for https and 80 for http when none is given, and an empty path read as
        // "/".
        ASSERT_EQ(url.has_value(), c.expected.has_value()) << c.text;
        if (!url) continue;
        EXPECT_EQ(url->scheme, c.expected->scheme) << c.text;
        EXPECT_EQ(url->host, c.expected->host) << c.text;
        EXPECT_EQ(url->port, c.expected->port) << c.text;
        EXPECT_EQ(url->path, c.expected->path) << c.text;
    }
}

TEST(UrlTest, CredentialsTravelOverHttpsOrToThisMachineOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const auto& c :
         {Case{"https://www.veltrano.com/service.asmx", true}, Case{"https://192.0.2.7/", true},
          Case{"http://www.veltrano.com/service.asmx", false}, Case{"http://192.0.2.7:80/", false},
          Case{"http://127.0.0.1:8080/service.asmx", true}, Case{"http://127.3.4.5/", true},
          Case{"http://LOCALHOST:9/", true}, Case{"http://[::1]:9/", true},
          Case{"http://[::2]/", false}, Case{"http://128.0.0.1/", false},
          Case{"http://localhost.example.org/", false}}) {
        const auto url = platform::parseHttpUrl(c.url);
        ASSERT_TRUE(url) << c.url;
        // Plain http passes only for loopback: any 127.x.y.z address, localhost in any letter
        // case, or [::1]. A host name that merely begins with localhost does not pass.
        EXPECT_EQ(platform::mayCarryCredentials(*url), c.allowed) << c.url;
    }
}

}  // namespace
