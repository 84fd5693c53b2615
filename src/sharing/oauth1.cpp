/*
 * Signs requests with OAuth 1.0a and HMAC-SHA1. The base string joins the method, the URL without
 * its query, and the sorted, encoded parameters. The signature is an HMAC-SHA1 of that string
 * keyed with both secrets. The header builder gathers the oauth_ items, signs them together with
 * the request's own items and the URL's query, and writes them as one header value.
 */
#include "sharing/oauth1.h"

#include <algorithm>

#include "platform/crypto.h"
#include "platform/digest.h"

namespace sharing {

std::string oauth1SignatureBaseString(const std::string& method, const std::string& url,
                                      const platform::QueryItems& parameters) {
    // Parameters are percent-encoded before sorting, so they are ordered by encoded name and then
    // by encoded value; a name that appears twice stays twice, ordered by its value.
    platform::QueryItems encoded;
    for (const auto& [name, value] : parameters)
        encoded.emplace_back(platform::percentEncode(name), platform::percentEncode(value));
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [name, value] : encoded) {
        if (!normalized.empty()) normalized += '&';
        normalized += name + '=' + value;
    }
    // With no '?' in `url`, find returns npos and substr keeps the whole URL. The joined
    // parameters are encoded once more, so their '&' and '=' reach the base string as %26 and %3D.
    return method + '&' + platform::percentEncode(url.substr(0, url.find('?'))) + '&' +
           platform::percentEncode(normalized);
}

std::string oauth1Signature(const std::string& baseString, const std::string& consumerSecret,
                            const std::string& tokenSecret) {
    // An empty token secret still leaves the '&' at the end of the key.
    const std::string key =
        platform::percentEncode(consumerSecret) + '&' + platform::percentEncode(tokenSecret);
    return platform::crypto::base64Encode(platform::crypto::hmacSha1(
        platform::crypto::bytesOf(key), platform::crypto::bytesOf(baseString)));
}

std::string oauth1AuthorizationHeader(const std::string& method, const std::string& url,
                                      const platform::QueryItems& requestItems,
                                      const OAuth1Credentials& credentials,
                                      const platform::QueryItems& extra, const std::string& nonce,
                                      long long timestamp) {
    platform::QueryItems oauth = {{"oauth_consumer_key", credentials.consumerKey},
                                  {"oauth_nonce", nonce},
                                  {"oauth_signature_method", "HMAC-SHA1"},
                                  {"oauth_timestamp", std::to_string(timestamp)},
                                  {"oauth_version", "1.0"}};
    // Before sign-in there is no token, so oauth_token is left out of both the signature and the
    // header.
    if (!credentials.token.empty()) oauth.emplace_back("oauth_token", credentials.token);
    oauth.insert(oauth.end(), extra.begin(), extra.end());
    // The signed set is the request items, any query items of `url`, and the oauth_ items.
    // oauth_signature is added only after signing, so it never signs itself.
    platform::QueryItems all = requestItems;
    if (const auto query = url.find('?'); query != std::string::npos) {
        const auto items = platform::parseQuery(url.substr(query + 1));
        all.insert(all.end(), items.begin(), items.end());
    }
    all.insert(all.end(), oauth.begin(), oauth.end());
    oauth.emplace_back("oauth_signature",
                       oauth1Signature(oauth1SignatureBaseString(method, url, all),
                                       credentials.consumerSecret, credentials.tokenSecret));
    // Header items are sorted by name and value, and each name and value is percent-encoded and
    // quoted, joined by ", ", e.g. OAuth oauth_consumer_key="k", oauth_nonce="n", ...
    std::sort(oauth.begin(), oauth.end());
    std::string header = "OAuth ";
    for (std::size_t i = 0; i < oauth.size(); ++i) {
        if (i > 0) header += ", ";
        header += platform::percentEncode(oauth[i].first) + "=\"" +
                  platform::percentEncode(oauth[i].second) + '"';
    }
    return header;
}

}  // namespace sharing
