#pragma once

#include <optional>
#include <string>

// Which web pages may give the local page server orders: the service's own.
// A page in the user's browser on any site can reach 127.0.0.1 at our port,
// and the host check cannot tell it from the service's page; what the
// browser says about the page that asks (Origin, else Referer, else
// Sec-Fetch-Site) can.
//
// The service's page hosts are the entries of "web_page_hosts" ("host" or
// "host:port"), the https hosts of "web_identity_hosts" and the host of the
// WeChat sign-in page, whose script reports the sign-in here. A page on an
// https host counts when its host is listed (and its port, where the entry
// names one); a plain-http page only when its host is this machine (the
// local service's media server in the demo), since anyone on the way may
// rewrite a plain page elsewhere.
class PageOrigins {
public:
    // The parts of a web address that say where a page comes from.
    struct Origin {
        std::string scheme; // "http" or "https"
        std::string host;   // lower case; an IPv6 address keeps its brackets
        int port = 0;       // the scheme's default when the address names none
        // "scheme://host:port", what the log may show: nothing of the path
        // or the query, which can carry the page's own sign-in values.
        std::string text() const;
    };

    // Null for anything but an http(s) address with a host (and for one with
    // user information, which hides the real host).
    static std::optional<Origin> parse(const std::string& address);

    // True when the page at this address (an Origin header's value or a
    // Referer) is one of the service's own.
    static bool isServicePage(const std::string& address);

    struct Verdict {
        bool allowed = false;
        std::string reason; // for the log line of a refusal
    };
    // Decides on one request by its headers (null when absent): the Origin
    // when it is there, else the Referer, else Sec-Fetch-Site. A request
    // with none of them comes from no foreign page (the client's own web
    // view, a local program) and is allowed.
    static Verdict judge(const char* origin, const char* referer, const char* fetchSite);
};
