#include "WpeWebPage.h"

#include <wayland-server-core.h>
#include <wpe/fdo.h>
#include <wpe/webkit.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "WpeWebEngine.h"
#include "WpeWebKeys.h"

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

uint32_t eventTime() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool hasScheme(const char* uri, const char* scheme) {
    const size_t n = std::strlen(scheme);
    return uri && g_ascii_strncasecmp(uri, scheme, n) == 0 && uri[n] == ':';
}

// What a page may navigate to: the web, and the empty documents WebKit
// makes for frames of its own ("about:blank", "about:srcdoc").
bool allowedNavigation(const char* uri) {
    return hasScheme(uri, "http") || hasScheme(uri, "https") || hasScheme(uri, "about");
}

// Addresses go into the log without their query, which may carry the
// user's identity.
std::string forLog(const char* uri) {
    const std::string text = uri ? uri : "";
    return text.substr(0, text.find_first_of("?#"));
}

WpeWebPage* pageOf(gpointer data) { return static_cast<WpeWebPage*>(data); }

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // An answer without content leaves the page where it was, as in a
        // browser; WebKit would show an empty page instead.
        WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
        const guint status = webkit_uri_response_get_status_code(answer);
        if (status == SOUP_STATUS_NO_CONTENT || status == SOUP_STATUS_RESET_CONTENT) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (webkit_response_policy_decision_is_mime_type_supported(response)) return FALSE;
        // WebKit would download what it cannot show; no page downloads.
        pageOf(data)->engine().log("WebView: \"%s\" is not shown (it would be a download)",
                     forLog(webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response))).c_str());
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!allowedNavigation(uri)) {
        pageOf(data)->engine().log("WebView: a page's way to \"%s\" was refused (http and https only)",
                                   forLog(uri).c_str());
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    if (!pageOf(data)->mayNavigate(uri, !newWindow && webkit_navigation_action_is_redirect(action))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (newWindow) {
        // No new windows: a link the user followed opens here instead; a
        // window a script asks for on its own opens nowhere.
        if (webkit_navigation_action_is_user_gesture(action) && !hasScheme(uri, "about")) {
            pageOf(data)->openFromPage(uri);
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

void onLoadChangedSignal(WebKitWebView*, WebKitLoadEvent event, gpointer data) { pageOf(data)->onLoadChanged(event); }

gboolean onLoadFailedSignal(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error, gpointer data) {
    // A load the view itself let go after its answer (a download, no
    // content) leaves the page as it was, as one that gave way does.
    const bool cancelled =
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
    pageOf(data)->onLoadFailed(uri ? uri : "", error ? error->message : "", cancelled);
    // Handled: no error page of WebKit's, the view stays empty.
    return TRUE;
}

// Whether the certificate chains up to one of the authorities in the file
// and names the host it came from.
bool signedByFile(const WpeWebEngine& engine, const std::string& caFile, GTlsCertificate* certificate,
                  const char* uri, std::string* host) {
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return false;
    *host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
    const int port = g_uri_get_port(parsed) > 0 ? g_uri_get_port(parsed) : 443;
    g_uri_unref(parsed);
    if (host->empty()) return false;
    GError* error = nullptr;
    GTlsDatabase* authorities = g_tls_file_database_new(caFile.c_str(), &error);
    if (!authorities) {
        engine.log("WebView: the authorities in %s cannot be read: %s", caFile.c_str(), error ? error->message : "");
        if (error) g_error_free(error);
        return false;
    }
    GSocketConnectable* identity = g_network_address_new(host->c_str(), static_cast<guint16>(port));
    const GTlsCertificateFlags problems =
        g_tls_database_verify_chain(authorities, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER, identity,
                                    nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr);
    g_object_unref(identity);
    g_object_unref(authorities);
    return problems == 0;
}

gboolean onTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate* certificate, GTlsCertificateFlags errors,
                     gpointer data) {
    // A certificate of an authority the program was told to trust (and
    // nothing else wrong with it) loads again, this time accepted.
    WpeWebEngine& engine = pageOf(data)->engine();
    const std::string caFile = engine.caFile();
    std::string host;
    if (errors == G_TLS_CERTIFICATE_UNKNOWN_CA && !caFile.empty() &&
        signedByFile(engine, caFile, certificate, uri, &host)) {
        webkit_web_context_allow_tls_certificate_for_host(engine.context(), certificate, host.c_str());
        pageOf(data)->retryTrusted(uri);
        return TRUE;
    }
    engine.log("WebView: \"%s\" refused: its certificate does not check out (flags 0x%x)", forLog(uri).c_str(),
                 static_cast<unsigned>(errors));
    // No exception is made: the load fails.
    return FALSE;
}

void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    pageOf(data)->onProcessEnded(reason);
}

gboolean onUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
    if (std::strcmp(webkit_user_message_get_name(message), kPageDocumentsMessage) != 0) return FALSE;
    GVariant* list = webkit_user_message_get_parameters(message);
    if (list && g_variant_is_of_type(list, G_VARIANT_TYPE_STRING)) {
        pageOf(data)->onDocuments(g_variant_get_string(list, nullptr));
    }
    return TRUE;
}

WebKitWebView* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    // Location, notifications, camera and the like: never.
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    // There is nobody to answer: an alert is dismissed, a confirm or a
    // prompt answered with no.
    pageOf(data)->engine().log("WebView: a page's dialog was dismissed: %s", webkit_script_dialog_get_message(dialog));
    return TRUE;
}

gboolean onFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
    webkit_authentication_request_cancel(request);
    return TRUE;
}

gboolean onFullscreen(WebKitWebView*, gpointer) { return TRUE; } // a page stays in its view

// WL_SHM_FORMAT_ARGB8888 and _XRGB8888: little-endian BGRA in memory.
constexpr uint32_t kShmArgb = 0;
constexpr uint32_t kShmXrgb = 1;

} // namespace

// The backend's client data. The backend may outlive the page (WebKit
// keeps its view while work of its own is under way), so the page is cut
// from it on close and frames that still come are handed straight back.
struct WpeWebPage::BackendLink {
    WpeWebPage* page = nullptr;
    wpe_view_backend_exportable_fdo* exportable = nullptr;
};

namespace {

void onShmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer);

const wpe_view_backend_exportable_fdo_client kExportClient = {nullptr, nullptr, onShmBuffer, nullptr, nullptr};

} // namespace

WpeWebPage::WpeWebPage(WpeWebEngine& engine, std::shared_ptr<WebPageInbox> inbox)
    : engine_(engine), inbox_(std::move(inbox)), token_(std::make_shared<int>(0)) {}

WpeWebPage::~WpeWebPage() { close(); }

bool WpeWebPage::start(int width, int height) {
    auto link = std::make_unique<BackendLink>();
    link->page = this;
    link->exportable = wpe_view_backend_exportable_fdo_create(&kExportClient, link.get(), static_cast<uint32_t>(width),
                                                              static_cast<uint32_t>(height));
    if (!link->exportable) return false;
    backend_ = wpe_view_backend_exportable_fdo_get_view_backend(link->exportable);
    activity_ = wpe_view_backend_get_activity_state(backend_);
    // From here on the backend owns the link, and frees it with itself.
    link_ = link.release();
    WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(
        backend_,
        [](gpointer data) {
            std::unique_ptr<BackendLink> owned(static_cast<BackendLink*>(data));
            wpe_view_backend_exportable_fdo_destroy(owned->exportable);
        },
        link_);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context", engine_.context(),
                                         "settings", engine_.settings(), "user-content-manager", engine_.userContent(),
                                         nullptr));
    cancellable_ = g_cancellable_new();
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChangedSignal), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailedSignal), this);
    g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(onTlsErrors), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessTerminated), this);
    g_signal_connect(view_, "user-message-received", G_CALLBACK(onUserMessage), this);
    g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(onPermissionRequest), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(onFileChooser), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(onAuthenticate), this);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(onFullscreen), this);
    return true;
}

void WpeWebPage::close() {
    if (!view_) return;
    engine_.removePage(this);
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    cancellable_ = nullptr;
    g_signal_handlers_disconnect_by_data(view_, this);
    link_->page = nullptr;
    link_ = nullptr;
    backend_ = nullptr;
    token_.reset();
    WebKitWebView* view = view_;
    view_ = nullptr;
    g_object_unref(view);
}

void WpeWebPage::post(WebPageEvent event) {
    if (inbox_) inbox_->events.push_back(std::move(event));
}

void WpeWebPage::postLoad(WebPageEvent::Kind kind, const std::string& url, const std::string& why, bool cancelled) {
    WebPageEvent event;
    event.kind = kind;
    event.url = url;
    event.ok = kind == WebPageEvent::Kind::LoadFinished;
    event.value = why;
    event.cancelled = cancelled;
    post(std::move(event));
}

void WpeWebPage::load(const std::string& url) { startLoad(url, std::string()); }

void WpeWebPage::startLoad(const std::string& url, const std::string& onBehalfOf) {
    if (!view_) return;
    const PrivateFileMask mask;
    ownLoad_ = url;
    ownLoadFor_ = onBehalfOf;
    webkit_web_view_load_uri(view_, url.c_str());
}

bool WpeWebPage::mayNavigate(const std::string& url, bool redirect) {
    // A navigation is the page's own unless it is the load the program just
    // made, which WebKit asks about first.
    std::string page = committed_;
    const bool own = !redirect && !ownLoad_.empty() && url == ownLoad_;
    if (own) {
        page = ownLoadFor_;
        ownLoad_.clear();
    }
    const std::string via = redirect ? lastNavigation_ : std::string();
    const bool allowed = engine_.mayNavigate(url, page, via, documents_);
    if (allowed) {
        lastNavigation_ = url;
    } else {
        std::string documents;
        for (const std::string& origin : documents_) documents += (documents.empty() ? "" : ", ") + origin;
        engine_.log("WebView: a way to \"%s\" from %s%s%s%s%s was refused: the program takes no orders from there",
                    forLog(url.c_str()).c_str(), page.empty() ? "the program itself" : forLog(page.c_str()).c_str(),
                    via.empty() ? "" : " through a redirect of ", forLog(via.c_str()).c_str(),
                    documents.empty() ? "" : ", a page holding documents of ", documents.c_str());
        // The program's own load is told it failed, as any refused address is.
        if (own && page.empty()) postLoad(WebPageEvent::Kind::LoadFailed, url, "the program takes no orders from there");
    }
    return allowed;
}

void WpeWebPage::reload() {
    const PrivateFileMask mask;
    if (view_) webkit_web_view_reload(view_);
}

void WpeWebPage::stop() {
    if (view_) webkit_web_view_stop_loading(view_);
}

std::string WpeWebPage::currentUrl() const {
    const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    return uri ? uri : "";
}

bool WpeWebPage::loading() const { return view_ && webkit_web_view_is_loading(view_); }

void WpeWebPage::resize(int width, int height) {
    if (backend_ && width > 0 && height > 0) {
        wpe_view_backend_dispatch_set_size(backend_, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }
}

void WpeWebPage::setPixelScale(float scale) {
    if (!backend_ || !(scale > 0)) return;
    pixelScale_ = scale;
    wpe_view_backend_dispatch_set_device_scale_factor(backend_, scale);
}

int WpeWebPage::framePixel(int pagePixel) const {
    return static_cast<int>(std::lround(static_cast<float>(pagePixel) * pixelScale_));
}

void WpeWebPage::setActivity(bool visible, bool focused) {
    if (!backend_) return;
    uint32_t wanted = 0;
    if (visible) wanted |= wpe_view_activity_state_visible | wpe_view_activity_state_in_window;
    if (visible && focused) wanted |= wpe_view_activity_state_focused;
    if (wanted == activity_) return;
    if (const uint32_t gone = activity_ & ~wanted) wpe_view_backend_remove_activity_state(backend_, gone);
    if (const uint32_t added = wanted & ~activity_) wpe_view_backend_add_activity_state(backend_, added);
    activity_ = wanted;
}

// WebKit takes the pointer at the frame's pixels, and scrolls by page pixels.
void WpeWebPage::pointerMotion(int x, int y, bool buttonDown) {
    if (!backend_) return;
    wpe_input_pointer_event event{wpe_input_pointer_event_type_motion, eventTime(), framePixel(x), framePixel(y), 0, 0,
                                  buttonDown ? static_cast<uint32_t>(wpe_input_pointer_modifier_button1) : 0u};
    wpe_view_backend_dispatch_pointer_event(backend_, &event);
}

void WpeWebPage::pointerButton(int x, int y, bool pressed) {
    if (!backend_) return;
    // The pointer is where the button goes down, whatever came before.
    pointerMotion(x, y, !pressed);
    wpe_input_pointer_event event{wpe_input_pointer_event_type_button, eventTime(), framePixel(x), framePixel(y), 1,
                                  pressed ? 1u : 0u,
                                  pressed ? static_cast<uint32_t>(wpe_input_pointer_modifier_button1) : 0u};
    wpe_view_backend_dispatch_pointer_event(backend_, &event);
}

void WpeWebPage::scroll(int x, int y, double dy) {
    if (!backend_) return;
    const auto type = static_cast<wpe_input_axis_event_type>(wpe_input_axis_event_type_mask_2d |
                                                             wpe_input_axis_event_type_motion_smooth);
    // WebKit's smooth axis counts upwards.
    wpe_input_axis_2d_event event{{type, eventTime(), framePixel(x), framePixel(y), 0, 0, 0}, 0, -dy};
    wpe_view_backend_dispatch_axis_event(backend_, &event.base);
}

void WpeWebPage::key(int engineKey, bool pressed) {
    const auto key = static_cast<EventKeyboard::KeyCode>(engineKey);
    if (const uint32_t modifier = webKeyModifier(key)) {
        modifiers_ = pressed ? (modifiers_ | modifier) : (modifiers_ & ~modifier);
    }
    const bool shift = (modifiers_ & webKeyModifier(EventKeyboard::KeyCode::KEY_LEFT_SHIFT)) != 0;
    if (const uint32_t symbol = webKeySymbol(key, shift)) sendKey(symbol, pressed);
}

void WpeWebPage::sendKey(uint32_t keysym, bool pressed) {
    if (!backend_) return;
    uint32_t hardware = 0;
    wpe_input_xkb_keymap_entry* entries = nullptr;
    uint32_t count = 0;
    wpe_input_xkb_context_get_entries_for_key_code(wpe_input_xkb_context_get_default(), keysym, &entries, &count);
    if (entries && count > 0) hardware = entries[0].hardware_key_code;
    free(entries);
    wpe_input_keyboard_event event{eventTime(), keysym, hardware, pressed, modifiers_};
    wpe_view_backend_dispatch_keyboard_event(backend_, &event);
}

namespace {

struct ScriptCall {
    std::weak_ptr<WebPageInbox> inbox;
    std::function<void(bool, const std::string&)> done;
};

void onScriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
    GError* error = nullptr;
    WebKitJavascriptResult* value = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    WebPageEvent event;
    event.kind = WebPageEvent::Kind::ScriptDone;
    event.done = std::move(call->done);
    if (value) {
        char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(value));
        event.ok = true;
        event.value = text ? text : "";
        g_free(text);
        webkit_javascript_result_unref(value);
    } else {
        event.value = error ? error->message : "";
    }
    if (error) g_error_free(error);
    if (auto inbox = call->inbox.lock()) inbox->events.push_back(std::move(event));
}

} // namespace

void WpeWebPage::runScript(const std::string& script, std::function<void(bool, const std::string&)> done) {
    if (!view_) {
        WebPageEvent event;
        event.kind = WebPageEvent::Kind::ScriptDone;
        event.value = "the page is closed";
        event.done = std::move(done);
        if (event.done) post(std::move(event));
        return;
    }
    auto call = std::make_unique<ScriptCall>();
    call->inbox = inbox_;
    call->done = std::move(done);
    webkit_web_view_run_javascript(view_, script.c_str(), cancellable_, onScriptFinished, call.release());
}

bool WpeWebPage::takeFrame(std::vector<unsigned char>& pixels, int* width, int* height) {
    if (!fresh_) return false;
    fresh_ = false;
    pixels.swap(latest_);
    *width = latestWidth_;
    *height = latestHeight_;
    return true;
}

void WpeWebPage::releaseSpare() {
    if (!fresh_) std::vector<unsigned char>().swap(latest_);
}

namespace {

void onShmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer) {
    auto* link = static_cast<WpeWebPage::BackendLink*>(data);
    if (link->page) {
        link->page->onFrame(buffer);
        return;
    }
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, buffer);
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(link->exportable);
}

} // namespace

void WpeWebPage::onFrame(wpe_fdo_shm_exported_buffer* buffer) {
    wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    if (shm) {
        wl_shm_buffer_begin_access(shm);
        const int width = wl_shm_buffer_get_width(shm);
        const int height = wl_shm_buffer_get_height(shm);
        const int stride = wl_shm_buffer_get_stride(shm);
        const uint32_t format = wl_shm_buffer_get_format(shm);
        const auto* pixels = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
        const bool sane = pixels && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
                          stride >= width * 4 && (format == kShmArgb || format == kShmXrgb);
        if (sane) {
            latest_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            convertFrame(pixels, stride, width, height, format == kShmXrgb, latest_.data());
            latestWidth_ = width;
            latestHeight_ = height;
            fresh_ = true;
        } else {
            engine_.log("WebView: a frame of %d x %d (format %u) was dropped", width, height, format);
        }
        wl_shm_buffer_end_access(shm);
    }
    // The page may paint its next frame as soon as this one is ours.
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link_->exportable, buffer);
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(link_->exportable);
}

void WpeWebPage::onLoadChanged(int event) {
    if (event == WEBKIT_LOAD_STARTED) {
        loadRunning_ = true;
        loadFailed_ = false;
        // A load made again after its certificate was accepted goes on
        // from the first one's start, as far as the view is concerned.
        if (retrying_ == Retry::Restarting) {
            retrying_ = Retry::None;
            return;
        }
        postLoad(WebPageEvent::Kind::LoadStarted, currentUrl());
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        committed_ = currentUrl();
        // The documents of the page before are gone; the web process tells
        // those of this one next, before any of them can act.
        documents_.clear();
        if (loadRunning_) postLoad(WebPageEvent::Kind::LoadCommitted, currentUrl());
    } else if (event == WEBKIT_LOAD_FINISHED) {
        // A failed load has been told already; one that is made again ends
        // with its second go.
        if (retrying_ == Retry::Waiting) {
            retrying_ = Retry::Restarting;
        } else if (loadRunning_ && !loadFailed_) {
            postLoad(WebPageEvent::Kind::LoadFinished, currentUrl());
        }
        loadRunning_ = false;
    }
}

void WpeWebPage::retryTrusted(const std::string& url) {
    retrying_ = Retry::Waiting;
    loadLater(url, committed_);
}

void WpeWebPage::onLoadFailed(const std::string& url, const std::string& why, bool cancelled) {
    if (!loadRunning_ || loadFailed_) return;
    loadFailed_ = true;
    if (!cancelled) engine_.log("WebView: \"%s\" did not load: %s", forLog(url.c_str()).c_str(), why.c_str());
    postLoad(WebPageEvent::Kind::LoadFailed, url, why, cancelled);
}

void WpeWebPage::onProcessEnded(int reason) {
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory"
                      : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ? "ended"
                                                                        : "crashed";
    engine_.log("WebView: the page's web process ended (%s)", why);
    // Its documents went with it; the next process tells its own.
    documents_.clear();
    if (loadRunning_ && !loadFailed_) postLoad(WebPageEvent::Kind::LoadFailed, currentUrl(), "the page crashed");
    loadRunning_ = false;
    loadFailed_ = false;
    // Whatever it was doing: the view's last frame shows a page that is gone.
    fresh_ = false;
    postLoad(WebPageEvent::Kind::ProcessEnded, currentUrl(), why);
}

void WpeWebPage::onDocuments(const std::string& list) {
    documents_.clear();
    size_t start = 0;
    while (start < list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        if (end > start) documents_.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

void WpeWebPage::openFromPage(const std::string& url) { loadLater(url, committed_); }

void WpeWebPage::loadLater(const std::string& url, const std::string& onBehalfOf) {
    // Not from inside WebKit's own signal: on the loop's next turn, if the
    // page is still there.
    struct Later {
        std::weak_ptr<int> token;
        WpeWebPage* page;
        std::string url;
        std::string onBehalfOf;
    };
    auto later = std::make_unique<Later>(Later{token_, this, url, onBehalfOf});
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            const Later& what = *static_cast<Later*>(data);
            if (!what.token.expired()) what.page->startLoad(what.url, what.onBehalfOf);
            return G_SOURCE_REMOVE;
        },
        later.release(), [](gpointer data) { std::unique_ptr<Later> owned(static_cast<Later*>(data)); });
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
