#include "net/Http.h"

#include <cctype>
#include <cstdint>

#include <glog/logging.h>

#include "net/HttpSettings.h"
#include "net/NetEnvironment.h"

namespace {

// 127.0.0.0/8 and ::1, also as an IPv4-mapped IPv6 address.
bool isLoopbackAddress(const std::string& address) {
    if (address == "::1") return true;
    static const char kMapped[] = "::ffff:";
    const std::string v4 = address.compare(0, sizeof kMapped - 1, kMapped) == 0 ? address.substr(sizeof kMapped - 1)
                                                                               : address;
    return v4.compare(0, 4, "127.") == 0;
}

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

void Http::collectAnswer(CURL* handle, std::string* text) {
    answer_ = text;
    // An announced length over the bound stops before the body; one that is
    // not announced is stopped by the writer.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnswerBytes_));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Http::writeAnswer);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
}

size_t Http::writeAnswer(char* data, size_t size, size_t count, void* request) {
    auto* self = static_cast<Http*>(request);
    const size_t bytes = size * count;
    if (bytes > self->maxAnswerBytes_ - self->answer_->size()) {
        LOG(WARNING) << "HTTP answer over " << self->maxAnswerBytes_ << " bytes: transfer ended";
        self->answer_->clear();
        self->answer_->shrink_to_fit();
        return 0; // the transfer ends with CURLE_WRITE_ERROR and its connection is closed
    }
    self->answer_->append(data, bytes);
    return bytes;
}

int Http::checkConnection(void* request, char* peerAddress, char*, int, int) {
    auto* self = static_cast<Http*>(request);
    char* url = nullptr;
    curl_easy_getinfo(self->handle_, CURLINFO_EFFECTIVE_URL, &url);
    if (url && startsWithHttps(url)) return CURL_PREREQFUNC_OK;
    if (peerAddress && isLoopbackAddress(peerAddress)) return CURL_PREREQFUNC_OK;
    // A plain-http web API (the local service) that sends us elsewhere:
    // the query and the form hold the login token.
    LOG(ERROR) << "HTTP request with the sign-in refused: it would travel in the clear to "
               << (peerAddress ? peerAddress : "an unknown address");
    return CURL_PREREQFUNC_ABORT;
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
    handle_ = handle;
    if (carriesIdentity_) {
        curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &Http::checkConnection);
        curl_easy_setopt(handle, CURLOPT_PREREQDATA, this);
    }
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
