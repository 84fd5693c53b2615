#pragma once

#include <string>

#include "platform/form_encoding.h"
#include "platform/form_encoding.h"

// Request signing of OAuth 1.0a with HMAC-SHA1. Pure; any thread.
namespace sharing {

struct OAuth1Credentials {
    std::string consumerKey;
    std::string consumerSecret;
    std::string token;  // empty before the user has signed in
    std::string tokenSecret;
};

// METHOD&URL&PARAMETERS, each part percent-encoded; the parameters (the request's form or query
// items and the oauth_ ones) sorted by name, then value. `url` without its query.
std::string oauth1SignatureBaseString(const std::string& method, const std::string& url,
                                      const platform::QueryItems& parameters);
// The Base64 HMAC-SHA1 of the base string under "consumer secret&token secret".
std::string oauth1Signature(const std::string& baseString, const std::string& consumerSecret,
                            const std::string& tokenSecret);

// The "Authorization" header value of a signed request. `requestItems` are the form body's or
// the query's items; `extra` are further oauth_ items (oauth_callback, oauth_verifier).
std::string oauth1AuthorizationHeader(const std::string& method, const std::string& url,
                                      const platform::QueryItems& requestItems,
                                      const OAuth1Credentials& credentials,
                                      const platform::QueryItems& extra, const std::string& nonce,
                                      long long timestamp);

}  // namespace sharing
