#pragma once

#include <string>

// The one routine that hides credentials before a URL, a query, a form or a
// JSON body reaches the log. Every place that logs a request address or an
// answer body goes through it ("HTTPGET:", "HTTPGETRESULT:", reports, page
// actions, socket messages):
//
//   LOG(INFO) << "HTTPGET:" << LogMask::mask(url);
//   LOG(INFO) << LogMask::resultLine(code, body);   // "HTTPGETRESULT:<code>, <body>"
//
// A value is hidden when its key contains, without regard to case, one of
// the secret words: token, pass, pwd, secret, sig, code, verify, answer,
// card, unionid, openid, auth, cookie, session, ticket, serret, appkey,
// app_key; and so is a value whose key is one of the personal words a user
// typed, "tel" and "reason" (the ban appeal's contact and reason), matched
// whole. Both forms are
// recognised anywhere in the text, also nested (a URL inside a JSON string):
//   key=value   (query and form pairs; the value ends at & # space quote)
//   "key": value (JSON members: a string, a number, a literal, an object or
//                 an array is replaced whole by the quoted mask)
// Everything else of the line stays as it was.
class LogMask {
public:
    static constexpr const char* kMask = "***";

    static std::string mask(const std::string& text);
    // "HTTPGETRESULT:" + code + ", " + the masked body: the result line of
    // every web-API call.
    static std::string resultLine(int code, const std::string& body);
    // True when a value under this key must not be logged.
    static bool isSecretKey(const std::string& key);
};
