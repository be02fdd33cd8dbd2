#include "net/HttpFailureText.h"

#include <curl/curl.h>

#include "core/Utils.h"

bool isUntrustedCertificate(int code) { return code == CURLE_PEER_FAILED_VERIFICATION; }

bool mayHaveReachedServer(int code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return false;
    default:
        return true;
    }
}

std::string httpFailureText(int code, const std::string& usual) {
    if (isUntrustedCertificate(code)) return Utils::formatLocalized("common_http_untrusted_certificate", code);
    return usual;
}

std::string httpFailureText(int code) {
    return httpFailureText(code, Utils::formatLocalized("common_http_error", code));
}
