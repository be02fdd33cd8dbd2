#include "signin/HomePages.h"

#include <exception>

#include <glog/logging.h>

#include "account/AccountHooks.h"
#include "api/records/messages.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "signin/GoAnyWhere.h"
#include "signin/HomePageScene.h"
#include "signin/WelcomScene.h"
#include "signin/WebViewScene.h"
#include "ui/PageRegistry.h"
#include "ui/UIWebView.h"

void registerHomePages() {
    // 20: another home page, on the tab the action names (none for a tab
    // below 0 or a text that is no tab record).
    registerPage(20, [](const PageParams& p) -> cocos2d::ZervaVirtualScene* {
        ptc::tab_id_entity tab;
        bool read = false;
        try {
            read = !p.json.empty() && tab.parse(p.json);
        } catch (const std::exception& error) {
            LOG(WARNING) << "tab record not read: " << error.what();
        }
        return read && tab.tab_id() >= 0 ? HomePageScene::create(tab.tab_id()) : HomePageScene::create();
    });
    // The account pages leave for the welcome scene and the home page, sign
    // a new account in and share the sign-in's WeChat identity and the
    // account name left for the login panel.
    AccountHooks& account = accountHooks();
    account.makeWelcomeScene = [](bool toLoginPanel, bool visitorUpgrade) {
        return WelcomScene::create(toLoginPanel, visitorUpgrade);
    };
    account.makeHomePage = [] { return HomePageScene::create(); };
    account.takeSignedInUser = [](const ptc::userinfo& user) { WelcomScene::onLoginSuccess(user); };
    // Tiles, banners, notices and the embedded web pages name their target
    // by action number.
    action_router::registerActionRouter();
    // A game's rules of its free play, from its detail page.
    detailHooks().makeWebPage = [](const std::string& url) { return WebViewScene::create(url); };
    // What every web view says of a page whose web process has ended, in
    // the client's language.
    cocos2d::experimental::ui::WebView::setEndedNoticeProvider([] {
        return cocos2d::experimental::ui::WebView::EndedNotice{Utils::getString("webview_page_ended"),
                                                              Utils::getString("webview_reload")};
    });
}
