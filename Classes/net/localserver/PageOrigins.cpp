#include "net/localserver/PageOrigins.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "core/CoreSettings.h"
#include "core/UrlCodec.h"

namespace {

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "host" or "host:port" (IPv6 in brackets); port 0 when none is named, -1
// for a port that is not one.
void splitHostAndPort(const std::string& authority, std::string& host, int& port) {
    host.clear();
    port = 0;
    std::string rest;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return;
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) rest = authority.substr(colon);
    }
    host = lowered(host);
    if (rest.empty()) return;
    if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) {
        port = -1;
        return;
    }
    int value = 0;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) {
            port = -1;
            return;
        }
        value = value * 10 + (rest[i] - '0');
    }
    port = value >= 1 && value <= 65535 ? value : -1;
}

struct Listed {
    std::string host;
    int port = 0; // 0: any port
    bool plainAllowed = false;
};

std::vector<Listed> servicePageHosts() {
    std::vector<Listed> hosts;
    for (const std::string& entry : CoreSettings::getWebPageHosts()) {
        Listed listed;
        splitHostAndPort(entry, listed.host, listed.port);
        if (listed.host.empty() || listed.port < 0) continue;
        listed.plainAllowed = true;
        hosts.push_back(listed);
    }
    for (const std::string& name : CoreSettings::getWebIdentityHosts()) {
        hosts.push_back({lowered(name), 0, false});
    }
    if (auto wechat = PageOrigins::parse(CoreSettings::getWechatLoginUrl())) {
        hosts.push_back({wechat->host, wechat->port, false});
    }
    return hosts;
}

} // namespace

std::string PageOrigins::Origin::text() const { return scheme + "://" + host + ":" + std::to_string(port); }

std::optional<PageOrigins::Origin> PageOrigins::parse(const std::string& address) {
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    Origin origin;
    origin.scheme = lowered(address.substr(0, schemeEnd));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    const size_t start = schemeEnd + 3;
    const size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return std::nullopt;
    splitHostAndPort(authority, origin.host, origin.port);
    if (origin.host.empty() || origin.host == "[]" || origin.port < 0) return std::nullopt;
    if (origin.port == 0) origin.port = origin.scheme == "https" ? 443 : 80;
    return origin;
}

bool PageOrigins::isServicePage(const std::string& address) {
    const std::optional<Origin> page = parse(address);
    if (!page) return false;
    const bool secure = page->scheme == "https";
    // The host of a plain page is judged as UrlCodec judges a plain web API
    // address: this machine only.
    if (!secure && !UrlCodec::isSecureOrLoopback("http://" + page->host + "/")) return false;
    for (const Listed& listed : servicePageHosts()) {
        if (!secure && !listed.plainAllowed) continue;
        if (listed.host == page->host && (listed.port == 0 || listed.port == page->port)) return true;
    }
    return false;
}

PageOrigins::Verdict PageOrigins::judge(const char* origin, const char* referer, const char* fetchSite) {
    auto named = [](const char* what, const char* value) {
        const std::optional<Origin> page = parse(value);
        return std::string(what) + " " + (page ? page->text() : std::string("that is no web page"));
    };
    if (origin) {
        // "null" (a sandboxed frame, a file) is no page of ours either.
        if (isServicePage(origin)) return {true, {}};
        return {false, named("a page with the Origin", origin)};
    }
    if (referer) {
        if (isServicePage(referer)) return {true, {}};
        return {false, named("a page at", referer)};
    }
    // Browsers that hide the page still say whether another site asks.
    if (fetchSite && std::strcmp(fetchSite, "none") != 0 && std::strcmp(fetchSite, "same-origin") != 0) {
        return {false, "an unnamed page of another site"};
    }
    return {true, {}};
}
