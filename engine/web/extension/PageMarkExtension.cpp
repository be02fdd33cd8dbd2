// The web process extension (libzerva_web_extension.so, in the folder
// kWebExtensionFolder beside the web module): WebKit loads it into each of
// its web processes, where it sees every request a page makes before it
// leaves. A request to this machine gets the mark of UIWebView.h: the key
// the program gave the process, the origin of the page that makes it and of
// the hop that redirected it here. The program's page server reads who asks
// from it, whatever the page did to its Origin and Referer.
//
// Only the origin of a page goes out, never its path or query (a page of
// the service carries the user's sign-in values there). The mark goes to
// every server on this machine, not just the program's, since the process
// does not know which port is the program's; a local program could always
// talk to the page server itself.
#include <wpe/webkit-web-extension.h>

#include <cstring>
#include <string>

#include "ui/UIWebModule.h"

namespace {

using cocos2d::experimental::ui::kPageMarkHeader;

std::string& markKey() {
    static std::string key;
    return key;
}

bool isWebScheme(const char* scheme) {
    return scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
}

// The two names the program's page server answers to.
bool isThisMachine(const char* address) {
    GUri* uri = address ? g_uri_parse(address, G_URI_FLAGS_NONE, nullptr) : nullptr;
    if (!uri) return false;
    const char* host = g_uri_get_host(uri);
    const bool local = isWebScheme(g_uri_get_scheme(uri)) && host &&
                       (g_ascii_strcasecmp(host, "127.0.0.1") == 0 || g_ascii_strcasecmp(host, "localhost") == 0);
    g_uri_unref(uri);
    return local;
}

// "scheme://host[:port]" of a web address, "-" for anything else (a page
// of its own making, about:blank, an address that hides its host behind
// user information).
std::string originOf(const char* address) {
    GUri* uri = address ? g_uri_parse(address, G_URI_FLAGS_NONE, nullptr) : nullptr;
    if (!uri) return "-";
    std::string origin = "-";
    const char* host = g_uri_get_host(uri);
    if (isWebScheme(g_uri_get_scheme(uri)) && host && *host && !g_uri_get_userinfo(uri)) {
        gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
        gchar* name = g_ascii_strdown(host, -1);
        origin = std::string(scheme) + "://";
        // GLib gives an IPv6 address without its brackets.
        origin += std::strchr(name, ':') ? "[" + std::string(name) + "]" : std::string(name);
        if (g_uri_get_port(uri) > 0) origin += ":" + std::to_string(g_uri_get_port(uri));
        g_free(name);
        g_free(scheme);
    }
    g_uri_unref(uri);
    return origin;
}

gboolean onSendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse* redirected, gpointer) {
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    if (!headers) return FALSE;
    // A redirect keeps the headers of the hop before: a mark meant for this
    // machine never travels on to another.
    soup_message_headers_remove(headers, kPageMarkHeader);
    if (markKey().empty() || !isThisMachine(webkit_uri_request_get_uri(request))) return FALSE;
    // The main frame's own load names itself: the page it starts from is
    // only known to the view, which judged it before it started.
    std::string mark = markKey() + " " + originOf(webkit_web_page_get_uri(page));
    if (redirected) mark += " " + originOf(webkit_uri_response_get_uri(redirected));
    soup_message_headers_replace(headers, kPageMarkHeader, mark.c_str());
    return FALSE;
}

void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "send-request", G_CALLBACK(onSendRequest), nullptr);
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                                const GVariant* data) {
    auto* value = const_cast<GVariant*>(data);
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) markKey() = g_variant_get_string(value, nullptr);
    g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), nullptr);
}
