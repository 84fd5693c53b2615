/*
 * Checks the OAuth 1.0 signing helpers and the percent encoding they depend on. A parameterized
 * test builds the signature base string from method, URL and parameters, signs it with the
 * consumer and token secrets, and compares the result with a known signature. A second test checks
 * that oauth1AuthorizationHeader signs the URL's query items, the form items and the extra oauth
 * items, while only oauth items appear in the header. The last test checks percentEncode and
 * parseQuery against each other.
 */
#include <gtest/gtest.h>

#include "platform/form_encoding.h"
#include "platform/url.h"
#include "sharing/oauth1.h"

namespace {

struct SignatureCase {
    const char* name;
    const char* method;
    const char* url;
    platform::QueryItems parameters;
    const char* consumerSecret;
    const char* tokenSecret;
    const char* signature;
    // Lets gtest name a case by its name field in test output instead of dumping its bytes.
    friend void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }
};

class OAuth1SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

// Published examples: the network's own walk-through of a signed status update and the
// protocol's worked example of a photo request.
TEST_P(OAuth1SignatureTest, MatchesThePublishedExample) {
    const auto& c = GetParam();
    const auto base = sharing::oauth1SignatureBaseString(c.method, c.url, c.parameters);
    // The base string is printed on failure, so the signed input can be inspected.
    EXPECT_EQ(sharing::oauth1Signature(base, c.consumerSecret, c.tokenSecret), c.signature) << base;
}

// Parameters are listed out of sorted order, so a match also shows that the base string orders
// them as the protocol requires.
INSTANTIATE_TEST_SUITE_P(
    Examples, OAuth1SignatureTest,
    ::testing::Values(
        SignatureCase{"StatusUpdate",
                      "POST",
                      "https://api.twitter.com/1.1/statuses/update.json",
                      {{"status", "Hello Ladies + Gentlemen, a signed OAuth request!"},
                       {"include_entities", "true"},
                       {"oauth_consumer_key", "xvz1evFS4wEEPTGEFPHBog"},
                       {"oauth_nonce", "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"},
                       {"oauth_signature_method", "HMAC-SHA1"},
                       {"oauth_timestamp", "1318622958"},
                       {"oauth_token", "379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd"},
                       {"oauth_version", "1.0"}},
                      "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw",
                      "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE",
                      "hCtSmYh+iHYCEqBWrE7C7hYmtUk="},
        SignatureCase{"PhotoRequest",
                      "GET",
                      "http://photos.example.net/photos",
                      {{"size", "original"},
                       {"file", "vacation.jpg"},
                       {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                       {"oauth_token", "nnpp935s01sl7vtp"},
                       {"oauth_signature_method", "HMAC-SHA1"},
                       {"oauth_timestamp", "1191242096"},
                       {"oauth_nonce", "kllo9940pd9333jh"},
                       {"oauth_version", "1.0"}},
                      "kd94hf93k423kf44",
                      "pfkkdhi9sl3r4s00",
                      "tR3+Ty81lMeYAr/Fid0kMTYa/WM="}));

TEST(OAuth1HeaderTest, SignsTheFormAndTheExtraItemsAndQuotesEveryValue) {
    const sharing::OAuth1Credentials credentials{"key", "secret", "token", "token secret"};
    // The nonce and timestamp are fixed, so the expected signature can be recomputed below from
    // the same inputs.
    const std::string header = sharing::oauth1AuthorizationHeader(
        "POST", "https://example.org/update?x=1", {{"status", "a b&c"}}, credentials,
        {{"oauth_verifier", "v/1"}}, "nonce", 1700000000);

    // rfind starting at position 0 only tests for the "OAuth " prefix.
    EXPECT_EQ(header.rfind("OAuth ", 0), 0u);
    EXPECT_NE(header.find("oauth_verifier=\"v%2F1\""), std::string::npos) << header;
    EXPECT_NE(header.find("oauth_token=\"token\""), std::string::npos);
    EXPECT_EQ(header.find("status"), std::string::npos) << "form items stay in the body";
    // The expected base uses the URL without its query and moves x=1 into the parameters,
    // alongside the form item, the oauth items and the verifier.
    const auto base = sharing::oauth1SignatureBaseString("POST", "https://example.org/update",
                                                         {{"status", "a b&c"},
                                                          {"x", "1"},
                                                          {"oauth_consumer_key", "key"},
                                                          {"oauth_nonce", "nonce"},
                                                          {"oauth_signature_method", "HMAC-SHA1"},
                                                          {"oauth_timestamp", "1700000000"},
                                                          {"oauth_version", "1.0"},
                                                          {"oauth_token", "token"},
                                                          {"oauth_verifier", "v/1"}});
    const std::string signature = sharing::oauth1Signature(base, "secret", "token secret");
    // The signature is base64 and may contain +, / or =, so the header carries it percent-encoded
    // inside quotes.
    EXPECT_NE(header.find("oauth_signature=\"" + platform::percentEncode(signature) + "\""),
              std::string::npos)
        << "the query's items are signed too";
}

TEST(PercentEncodingTest, KeepsOnlyTheUnreservedCharacters) {
    // Only letters, digits and -._~ pass through unchanged. A space becomes %20 rather than +, and
    // a multi-byte sequence is encoded byte by byte with uppercase hex.
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"!*'();:@&=$,/?#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%24%2C%2F%3F%23%5B%5D"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(platform::percentEncode(text), encoded) << text;
        // Decoding each encoded value back out of a query string must give the original text.
        const auto back = platform::parseQuery(std::string("k=") + encoded);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back.front().second, text);
    }
    // parseQuery turns + into a space, gives a bare key an empty value, and keeps an empty key. It
    // leaves an invalid escape such as %zz as written.
    EXPECT_EQ(platform::parseQuery("a=1&b=x+y&c&=&d=%zz"),
              (platform::QueryItems{{"a", "1"}, {"b", "x y"}, {"c", ""}, {"", ""}, {"d", "%zz"}}));
}

}  // namespace
