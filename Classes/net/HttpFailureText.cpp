#include "net/HttpFailureText.h"

#include <curl/curl.h>

#include "core/Utils.h"

bool isUntrustedCertificate(int code) { return code == CURLE_PEER_FAILED_VERIFICATION; }

std::string httpFailureText(int code, const std::string& usual) {
    if (isUntrustedCertificate(code)) return Utils::formatLocalized("common_http_untrusted_certificate", code);
    return usual;
}

std::string httpFailureText(int code) {
    return httpFailureText(code, Utils::formatLocalized("common_http_error", code));
}
