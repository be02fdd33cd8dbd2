#include "net/Http.h"

#include <cctype>
#include <cstdint>

#include "net/HttpSettings.h"
#include "net/NetEnvironment.h"

namespace {

bool startsWithHttps(const std::string& url) {
    static const char kScheme[] = "https://";
    if (url.size() < sizeof kScheme - 1) return false;
    for (size_t i = 0; i < sizeof kScheme - 1; ++i) {
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != kScheme[i]) return false;
    }
    return true;
}

} // namespace

Http::~Http() = default;

size_t Http::onWrite(char* data, size_t size, size_t count, void* response) {
    const size_t bytes = size * count;
    static_cast<std::string*>(response)->append(data, bytes);
    return bytes;
}

void Http::setCommonOptions(CURL* handle, const std::string& url) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, nullptr);
    // Only web protocols, whatever an address from a server says; a redirect
    // chain that starts on TLS never leaves it, and a loop ends after 10 hops.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(url) ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = HttpSettings::getCaFile();
    if (!caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
    if (requiresSuccessStatus()) curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // An empty proxy also keeps the process environment's proxy variables
    // out: the partner's builds are the only ones that use a proxy.
    const std::string proxy = NetEnvironment::isProxyChannel() ? HttpSettings::getPartnerProxy() : std::string();
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
}

void Http::reportProgress(int& lastPercent, const std::function<void(int, int, float)>& progress,
                          curl_off_t total, curl_off_t now) {
    if (total <= 0 || isCancelled()) return;
    const int percent = static_cast<int>(static_cast<float>(now) / static_cast<float>(total) * 100.0f);
    if (percent == lastPercent) return;
    lastPercent = percent;
    if (progress) {
        progress(static_cast<int>(static_cast<uint32_t>(total)), static_cast<int>(static_cast<uint32_t>(now)),
                 static_cast<float>(percent / 100.0));
    }
}
