// The web process extension (libzerva_web_extension.so, in the folder
// kWebExtensionFolder beside the web module): WebKit loads it into each of
// its web processes, where it sees every request a page makes before it
// leaves. A request to this machine gets the mark of UIWebView.h: the key
// the program gave the process, the origin of the page's document as it
// committed (never the address a navigation is still loading, which WebKit
// reports as the page's from the navigation's start) and of the hop that
// redirected it here, and beside it the origins of every document of the
// page. The program's page server reads who asks from them, whatever the
// page did to its Origin and Referer.
//
// WebKit does not say which frame makes a request, so the page's every
// document is named: the main frame's and its frames', each as it
// committed, and the documents asked for and not seen yet (a navigation
// that never commits, a frame whose scripts are off never tells that it
// did). The page server takes the request only when all of them are the
// service's, so a frame of another site in one of the service's pages
// orders nothing.
//
// Only the origin of a page goes out, never its path or query (a page of
// the service carries the user's sign-in values there). The mark goes to
// every server on this machine, not just the program's, since the process
// does not know which port is the program's; a local program could always
// talk to the page server itself.
#include <wpe/webkit-web-extension.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ui/UIWebModule.h"

namespace {

using cocos2d::experimental::ui::kPageDocumentsHeader;
using cocos2d::experimental::ui::kPageDocumentsMessage;
using cocos2d::experimental::ui::kPageMarkHeader;

std::string& markKey() {
    static std::string key;
    return key;
}

// The extension's own script world: the page's scripts cannot reach into
// it, so what it reads of a document is the document's own.
WebKitScriptWorld* ownWorld() {
    static WebKitScriptWorld* world = webkit_script_world_new();
    return world;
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
// of its own making, about:blank, an opaque origin's "null", an address
// that hides its host behind user information).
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

// The origin of the document a frame has just committed, as the document
// itself has it: an about:blank or srcdoc frame's is its maker's, a
// sandboxed one's is opaque ("-").
std::string committedOrigin(WebKitFrame* frame) {
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, ownWorld());
    if (!context) return "-";
    JSCValue* value = jsc_context_evaluate(context, "self.origin", -1);
    std::string origin = "-";
    if (value && jsc_value_is_string(value)) {
        gchar* text = jsc_value_to_string(value);
        origin = originOf(text);
        g_free(text);
    }
    if (value) g_object_unref(value);
    g_object_unref(context);
    return origin;
}

// WebKit asks for a frame's document with an Accept of its own. A page's
// script may send the same (a fetch), which only names one document more,
// never one less.
bool asksForDocument(SoupMessageHeaders* headers) {
    const char* accept = soup_message_headers_get_one(headers, "Accept");
    return accept && g_ascii_strncasecmp(accept, "text/html", 9) == 0;
}

// The documents of one page, by origin.
class PageDocuments {
public:
    explicit PageDocuments(WebKitWebPage* page) : page_(page) {}

    static PageDocuments& of(WebKitWebPage* page) {
        auto* documents = static_cast<PageDocuments*>(g_object_get_data(G_OBJECT(page), kKey));
        if (!documents) {
            documents = new PageDocuments(page);
            g_object_set_data_full(G_OBJECT(page), kKey, documents,
                                   [](gpointer data) { delete static_cast<PageDocuments*>(data); });
        }
        return *documents;
    }

    // A new document in the main frame: every frame of the one before is
    // gone with it. The view forgets the page's documents as it commits (it
    // may be a process of its own), so it hears them again, changed or not.
    void mainCommitted(const std::string& origin) {
        main_ = origin;
        frames_.clear();
        asked_.clear();
        told_.reset();
        changed();
    }

    void frameCommitted(WebKitFrame* frame, const std::string& origin) {
        const guint64 id = webkit_frame_get_id(frame);
        if (frames_.find(id) == frames_.end()) watchFrame(frame);
        frames_[id] = origin;
        forget(origin);
        changed();
    }

    // A document asked for (`from`: the hop that redirected it, which is no
    // longer asked for).
    void asked(const std::string& origin, const std::string& from) {
        if (!from.empty()) forget(from);
        ++asked_[origin];
        changed();
    }

    // The main frame's document as it committed; empty before the first.
    const std::string& main() const { return main_; }

    // Every origin named once, comma-separated; empty when none is known.
    std::string list() const {
        std::set<std::string> all;
        if (!main_.empty()) all.insert(main_);
        for (const auto& frame : frames_) all.insert(frame.second);
        for (const auto& asked : asked_) all.insert(asked.first);
        std::string joined;
        for (const std::string& origin : all) joined += (joined.empty() ? "" : ",") + origin;
        return joined;
    }

private:
    static constexpr const char* kKey = "zerva-page-documents";

    struct FrameWatch {
        GWeakRef page;
        guint64 id;
    };

    // A frame taken out of its page takes its document along.
    void watchFrame(WebKitFrame* frame) {
        auto* watch = new FrameWatch{{}, webkit_frame_get_id(frame)};
        g_weak_ref_init(&watch->page, page_);
        g_object_weak_ref(
            G_OBJECT(frame),
            [](gpointer data, GObject*) {
                auto* watch = static_cast<FrameWatch*>(data);
                if (GObject* page = static_cast<GObject*>(g_weak_ref_get(&watch->page))) {
                    of(WEBKIT_WEB_PAGE(page)).frameGone(watch->id);
                    g_object_unref(page);
                }
                g_weak_ref_clear(&watch->page);
                delete watch;
            },
            watch);
    }

    void frameGone(guint64 id) {
        if (frames_.erase(id) > 0) changed();
    }

    void forget(const std::string& origin) {
        const auto found = asked_.find(origin);
        if (found == asked_.end()) return;
        if (--found->second <= 0) asked_.erase(found);
    }

    // The view judges a page's navigations with these too: it hears of
    // every change before the page can act on it (the message goes ahead of
    // the page's next request on the same connection).
    void changed() {
        const std::string now = list();
        if (told_ && now == *told_) return;
        told_ = now;
        webkit_web_page_send_message_to_view(
            page_, webkit_user_message_new(kPageDocumentsMessage, g_variant_new_string(now.c_str())), nullptr, nullptr,
            nullptr);
    }

    WebKitWebPage* page_;
    std::string main_;
    std::map<guint64, std::string> frames_;
    std::map<std::string, int> asked_;
    std::optional<std::string> told_;
};

void onWindowObjectCleared(WebKitScriptWorld*, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
    PageDocuments& documents = PageDocuments::of(page);
    const std::string origin = committedOrigin(frame);
    if (webkit_frame_is_main_frame(frame)) {
        documents.mainCommitted(origin);
    } else {
        documents.frameCommitted(frame, origin);
    }
}

gboolean onSendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse* redirected, gpointer) {
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    if (!headers) return FALSE;
    // A redirect keeps the headers of the hop before: a mark meant for this
    // machine never travels on to another.
    soup_message_headers_remove(headers, kPageMarkHeader);
    soup_message_headers_remove(headers, kPageDocumentsHeader);
    const char* address = webkit_uri_request_get_uri(request);
    PageDocuments& documents = PageDocuments::of(page);
    const bool document = asksForDocument(headers);
    if (document) {
        documents.asked(originOf(address), redirected ? originOf(webkit_uri_response_get_uri(redirected)) : "");
    }
    if (markKey().empty() || !isThisMachine(address)) return FALSE;
    // The main frame's own load names itself: the page it starts from is
    // only known to the view, which judged it before it started (in a
    // process of its own, the load is the only thing there is). Anything
    // else is the committed document's.
    const char* loading = webkit_web_page_get_uri(page);
    const bool ownLoad = document && (documents.main().empty() || (loading && std::strcmp(loading, address) == 0));
    const std::string asker = ownLoad ? originOf(address) : documents.main().empty() ? "-" : documents.main();
    std::string mark = markKey() + " " + asker;
    if (redirected) mark += " " + originOf(webkit_uri_response_get_uri(redirected));
    soup_message_headers_replace(headers, kPageMarkHeader, mark.c_str());
    const std::string all = documents.list();
    if (!all.empty()) soup_message_headers_replace(headers, kPageDocumentsHeader, (markKey() + " " + all).c_str());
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
    // Every frame's new document, before any of its own scripts runs.
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared),
                     nullptr);
}
