#pragma once

#include <optional>
#include <string>

// Which web pages may give the local page server orders: the service's own.
// A page in the user's browser on any site can reach 127.0.0.1 at our port,
// and the host check cannot tell it from the service's page; what the
// browser says about the page that asks (Origin, else Referer, else
// Sec-Fetch-Site) can. A page may strip the first two (a no-referrer
// image, form or link), and the client's own web view sends no
// Sec-Fetch-Site, so the view says it instead: every request a page makes
// there to this machine carries the view's mark, with the origin of the
// page behind it and of every document the page holds (ui/UIWebView.h),
// and the view lets no page's navigation come here unless the page is one
// of the service's. A request that names
// no page at all is taken only where a browser says it comes from no page
// (Sec-Fetch-Site "none", the address bar).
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

    // True for an address of this server: plain http on 127.0.0.1 or
    // localhost at `port` (0 is nobody's).
    static bool isThisServer(const std::string& address, int port);

    // What a request says about the page that makes it: its headers, null
    // when absent.
    struct Asker {
        const char* origin = nullptr;
        const char* referer = nullptr;
        const char* fetchSite = nullptr;
        const char* mark = nullptr; // the web view's, WebView::kPageMarkHeader
        const char* documents = nullptr; // its WebView::kPageDocumentsHeader
    };
    struct Verdict {
        bool allowed = false;
        std::string reason; // for the log line of a refusal
    };
    // Decides on one request to the server at `port`. The view's mark opens
    // with `markKey` (a mark with another key is a forgery) and names the
    // page, which must be a service page, or this server itself for the
    // view's own navigation here (the view judged the page it came from),
    // and the hop that redirected it, a service page too. The view's list
    // of the page's documents (`documents`, opening with the key as well)
    // names each document that may have made the request (WebKit does not
    // say which frame did): every one must be a service page or of this
    // server. Every page the headers name besides (the Origin, else the
    // Referer) must be a service page as well. Without a mark the Origin, else the Referer, decides;
    // with neither, only a Sec-Fetch-Site of "none" (or "same-origin": a
    // page of this server) lets it through.
    static Verdict judge(const Asker& asker, const std::string& markKey, int port);
};
