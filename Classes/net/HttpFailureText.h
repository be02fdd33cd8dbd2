#pragma once

#include <string>

// What a player reads when a web transfer failed (a non-zero code of the
// HTTP client). Most failures are the network's, and the usual words send
// him to check it; a server whose certificate this client does not trust is
// no network fault and no retry mends it, so it is named as what it is:
//
//   ToastManager::showText(httpFailureText(code));
//   showRetry(httpFailureText(code, Utils::formatLocalized("welcom_http_error", code)));

// True for curl's verdict that the server's certificate did not check out
// against the authorities this client trusts (60).
bool isUntrustedCertificate(int code);

// False for a failure that ended before the request could reach the server
// (its name or proxy did not resolve, nothing took the connection, the TLS
// handshake failed or the certificate did not check out): nothing the server
// does can have followed it. True for every other code, a body that did not
// read included: the server may have acted on the request.
bool mayHaveReachedServer(int code);

// The untrusted-certificate text with the code for such a failure, else
// `usual`: the caller's own words for a failed transfer.
std::string httpFailureText(int code, const std::string& usual);
// The same with the common words, "common_http_error" filled with the code.
std::string httpFailureText(int code);
