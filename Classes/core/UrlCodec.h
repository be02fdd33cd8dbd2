#pragma once

#include <string>

// The two URL encodings of the client: percent encoding of web API values (a
// space is "%20") and the form encoding of the JSON texts kept in the local
// database (a space is "+"). One decoder reads both.
class UrlCodec {
public:
    static std::string charToHex(unsigned char byte);
    static std::string urlEncode(const std::string& text);
    static std::string urlEncodeForm(const std::string& text);
    static std::string urlDecode(const std::string& text);

    // True for an https address, and for an http one whose host is this
    // machine (127.0.0.0/8, localhost, [::1]: the local service). Credentials
    // travel to the web API in the query, so nothing else may carry it.
    static bool isSecureOrLoopback(const std::string& url);
};
