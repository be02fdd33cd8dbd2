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

bool PageOrigins::isThisServer(const std::string& address, int port) {
    const std::optional<Origin> page = parse(address);
    return port > 0 && page && page->scheme == "http" && page->port == port &&
           (page->host == "127.0.0.1" || page->host == "localhost");
}

namespace {

std::string named(const char* what, const std::string& value) {
    const std::optional<PageOrigins::Origin> page = PageOrigins::parse(value);
    return std::string(what) + " " + (page ? page->text() : std::string("that is no web page"));
}

// "<key> <page>" or "<key> <page> <via>", one space between.
std::vector<std::string> markParts(const std::string& mark) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= mark.size() && parts.size() <= 3) {
        const size_t space = mark.find(' ', start);
        parts.push_back(mark.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return parts;
}

// Compares without an early end: how long a wrong key took says nothing of
// the right one.
bool sameKey(const std::string& given, const std::string& key) {
    if (given.size() != key.size() || key.empty()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < key.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ key[i]);
    return difference == 0;
}

} // namespace

PageOrigins::Verdict PageOrigins::judge(const Asker& asker, const std::string& markKey, int port) {
    if (asker.mark) {
        const std::vector<std::string> parts = markParts(asker.mark);
        if (parts.size() < 2 || parts.size() > 3 || !sameKey(parts[0], markKey)) {
            return {false, "a request with a mark that is not the web view's"};
        }
        if (!isServicePage(parts[1]) && !isThisServer(parts[1], port)) {
            return {false, named("a page in the web view at", parts[1])};
        }
        if (parts.size() == 3 && !isServicePage(parts[2])) return {false, named("a redirect from", parts[2])};
    }
    if (asker.documents) {
        const std::vector<std::string> parts = markParts(asker.documents);
        if (parts.size() != 2 || !sameKey(parts[0], markKey) || parts[1].empty()) {
            return {false, "a request with a list of documents that is not the web view's"};
        }
        size_t start = 0;
        while (start <= parts[1].size()) {
            const size_t comma = parts[1].find(',', start);
            const size_t length = comma == std::string::npos ? std::string::npos : comma - start;
            const std::string origin = parts[1].substr(start, length);
            if (!isServicePage(origin) && !isThisServer(origin, port)) {
                return {false, named("a page in the web view holding a document at", origin)};
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // "null" (a sandboxed frame, a file, a no-referrer post) is no page of
    // ours either.
    if (asker.origin) {
        if (!isServicePage(asker.origin)) return {false, named("a page with the Origin", asker.origin)};
    } else if (asker.referer) {
        if (!isServicePage(asker.referer)) return {false, named("a page at", asker.referer)};
    }
    if (asker.mark || asker.origin || asker.referer) return {true, {}};
    // Nothing names the page: only a browser's word that there is none.
    if (asker.fetchSite && (std::strcmp(asker.fetchSite, "none") == 0 || std::strcmp(asker.fetchSite, "same-origin") == 0)) {
        return {true, {}};
    }
    return {false, asker.fetchSite ? "an unnamed page of another site" : "a request that names no page"};
}
