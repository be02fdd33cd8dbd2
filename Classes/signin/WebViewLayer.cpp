#include "signin/WebViewLayer.h"

#include <glog/logging.h>

#include <new>

#include "base/CCDirector.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/localserver/HttpServerUtils.h"
#include "platform/System.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"
#include "ui/ZervaButton.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::WebView;
using cocos2d::ui::Widget;

namespace {

constexpr int kFontSize = 36;
constexpr int kSmallFontSize = 28;

std::string key(const char* name, const std::string& value) { return std::string(name) + "=" + UrlCodec::urlEncode(value); }

// "https://host:443/path?q" -> "host:443"; the scheme-less rest when there
// is no scheme.
std::string hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User information before the host is no part of what the user is told.
    const size_t at = host.rfind('@');
    return at == std::string::npos ? host : host.substr(at + 1);
}

cocos2d::ui::Text* text(const std::string& content, int fontSize, const Size& area, const Vec2& bottomLeft) {
    auto* label = cocos2d::ui::Text::create(content, "", static_cast<float>(fontSize));
    label->ignoreContentAdaptWithSize(false);
    label->setTextAreaSize(area);
    label->setContentSize(area);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(bottomLeft);
    return label;
}

}  // namespace

WebViewLayer* WebViewLayer::create(const std::string& url) {
    return createNode<WebViewLayer>(url);
}

std::string WebViewLayer::pageAddress(const std::string& url, const Identity& identity, IdentityKeys keys) {
    std::string query = key("port", std::to_string(identity.port));
    if (keys == IdentityKeys::Included) {
        query += "&" + key("deviceid", identity.deviceId) + "&" + key("logintoken", identity.loginToken) + "&" +
                 key("account_id", std::to_string(identity.accountId));
    }
    query += "&" + key("pid", identity.channel);

    // The keys join the URL's own query, and stay before its fragment (the
    // browser sends nothing after a '#').
    const size_t hash = url.find('#');
    const std::string base = url.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
    std::string joint = "?";
    if (base.find('?') != std::string::npos) {
        const char last = base.back();
        joint = last == '?' || last == '&' ? "" : "&";
    }
    return base + joint + query + fragment;
}

WebViewLayer::Identity WebViewLayer::currentIdentity() {
    Identity identity;
    identity.port = HttpServerUtils::listenerPort.load();
    auto* profile = UserProfile::getInstance();
    identity.deviceId = profile->getDeviceId();
    identity.loginToken = profile->getAccountLoginToken();
    identity.accountId = MyUser::getAccountId();
    identity.channel = Global::getChannelName();
    return identity;
}

bool WebViewLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    const Identity identity = currentIdentity();
    // Who is asking goes only to the service's own pages, over https; any
    // other page learns how to call back and nothing else.
    const IdentityKeys keys = CoreSettings::isWebIdentityHost(url) ? IdentityKeys::Included : IdentityKeys::Left;
    address = pageAddress(url, identity, keys);
    loggedAddress = pageAddress(url, identity, IdentityKeys::Left);
    if (WebView::isEngineAvailable()) {
        buildWebView();
        webView->loadURL(address);
        LOG(INFO) << "url==" << loggedAddress;
        addChild(webView);
        // A page that does not come says so, and offers the address again.
        loadFailure = PageLoadFailure::watch(
            webView, [this] { webView->loadURL(address); },
            [this] {
                loaded = true;
                focusPage();
            });
    } else {
        LOG(WARNING) << "the page opens in the browser: " << WebView::getEngineFailure();
        buildPanel();
        LOG(INFO) << "url==" << loggedAddress;
        openInBrowser();
    }
    Utils::reportAction(47, loggedAddress);
    return true;
}

void WebViewLayer::buildWebView() {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    webView = WebView::create();
    webView->ignoreContentAdaptWithSize(true);
    webView->setContentSize(visible);
    webView->setSwallowTouches(true);
    webView->setScalesPageToFit(true);
    webView->setFocused(false);
    // The keys go to the page through the focus manager, so the scene's own
    // focus handling keeps them there.
    webView->setFocusEnabled(true);
    // The view's notice of a page that has stopped takes the keys, loaded
    // or not: Enter or the gamepad's A reloads it, back still goes back.
    webView->setOnPageEnded([this](WebView*, const std::string&) { focusPage(); });
    webView->setAnchorPoint(Vec2(0.5f, 0.5f));
    webView->setPosition(Vec2(visible.width / 2, visible.height / 2));
}

void WebViewLayer::buildPanel() {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    panel = DialogPanel::makePanel(Size(kPanelWidth, kPanelHeight));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(visible.width / 2, visible.height / 2));
    DialogPanel::setTitle(panel, Utils::getString("webview_title"));

    hostText = text(hostOf(url), kFontSize + 8, Size(kPanelWidth - 100, 80), Vec2(50, 540));
    hostText->setTextColor(cocos2d::Color4B(0x31, 0xED, 0x4D, 0xFF));
    panel->addChild(hostText);
    stateText = text("", kSmallFontSize, Size(kPanelWidth - 100, 120), Vec2(50, 390));
    panel->addChild(stateText);

    openAgain = ZervaButton::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST,
                                    cocos2d::Color3B::GREEN, cocos2d::Color3B::WHITE);
    openAgain->setScale9Enabled(true);
    openAgain->ignoreContentAdaptWithSize(false);
    openAgain->setContentSize(Size(360, 110));
    openAgain->setTitleFontSize(kFontSize);
    openAgain->setTitleText(Utils::getString("webview_open_again"));
    openAgain->setAnchorPoint(Vec2(0.5f, 0));
    openAgain->setPosition(Vec2(kPanelWidth / 2, 200));
    openAgain->addClickEventListener([this](cocos2d::Ref*) { openInBrowser(); });
    panel->addChild(openAgain);

    auto* hint = text(Utils::getString("webview_back_hint"), kSmallFontSize, Size(kPanelWidth - 100, 60), Vec2(50, 60));
    hint->setTextColor(cocos2d::Color4B(0xA0, 0xA6, 0xB4, 0xFF));
    panel->addChild(hint);
    addChild(panel);
}

bool WebViewLayer::openInBrowser() {
    const bool started = System::openUrl(address);
    if (started) loaded = true;
    showState();
    return started;
}

void WebViewLayer::showState() {
    if (stateText) stateText->setString(Utils::getString(loaded ? "webview_opened_tips" : "webview_open_failed"));
}

void WebViewLayer::onEnter() {
    cocos2d::Layer::onEnter();
    // Back from another scene: the keys go to the page (or the panel's
    // button) again.
    focusPage();
}

void WebViewLayer::focusPage() {
    if (loadFailure && loadFailure->isShowing()) {
        FocusManager::setFocus(loadFailure->getRetryButton());
        return;
    }
    // A page that stopped before it loaded still has its notice to press.
    if (!loaded && !(webView && webView->hasPageEnded())) return;
    if (webView) FocusManager::setFocus(webView);
    if (openAgain) FocusManager::setFocus(openAgain);
}

void WebViewLayer::setPageShown(bool shown) {
    Widget* page = webView ? static_cast<Widget*>(webView) : panel;
    if (!page) return;
    page->setEnabled(shown);
    page->setVisible(shown);
    // The scene's entry has just looked for a focused widget, while the
    // page was still hidden.
    if (shown) focusPage();
}
