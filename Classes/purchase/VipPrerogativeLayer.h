// The VIP privilege pages: a list of one picture row per privilege on the
// left, and on the right the web page of the row in focus, in the engine's
// web view; the page follows the focus after a rest, a click (or A) loads
// it at once and hands the focus to the buy button, whose up and down then
// page it. Every page the view starts loading shows a waiting dialog until
// the load ends. A page that does not load says so over the view, with a
// retry button that has the keys (up from the buy button reaches it) and
// loads it again. The buy button opens the VIP purchase dialog and leaves.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_shop.h"
#include "ui/UIWebView.h"
#include "ui/WidgetsForward.h"

class PageLoadFailure;

class VipPrerogativeLayer : public cocos2d::Layer {
public:
    // How long the focus rests on a row before the page follows it.
    static constexpr float kFocusRestSeconds = 0.8f;
    static constexpr float kListHeight = 818;
    // A page whose load never ends gives the waiting dialog up after this.
    static constexpr int kPageWaitLimitMs = 20000;

    // initialPageId: the page to preselect (-1: none).
    static VipPrerogativeLayer* create(int initialPageId);

    ~VipPrerogativeLayer() override;
    bool init() override;

    void loadPages();
    void showPendingPage(float elapsed);

    bool isLoading() const { return loading->load(); }
    cocos2d::experimental::ui::WebView* getWebView() const { return webView; }
    PageLoadFailure* getLoadFailure() const { return loadFailure; }
    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Widget* getFocusItem() const { return focusItem; }
    int getCurrentIndex() const { return currentIndex; }
    const std::vector<ptc::vip_page_info_entity>& getPages() const { return pages; }
    const ptc::vip_page_info_entity& getCurrentPage() const { return currentPage; }
    const ptc::vip_page_info_entity& getPendingPage() const { return pendingPage; }
    // The list's scroll towards the preselected row, in percent (-1: none).
    float getPreselectScrollPercent() const { return preselectScrollPercent; }

private:
    friend struct CreateNodeAccess;
    explicit VipPrerogativeLayer(int pageId) : initialPageId(pageId) {}

    void buildWebView();
    void addPageKeys();
    void onPagesLoaded(const ptc::GetVipPermissionList::response& answer);
    void loadPage(const std::string& url);
    void onPageFailed(const std::string& url);
    void retryPage();
    // While the notice stands, up from the buy button goes to its retry
    // instead of paging a page that is not there.
    void offerRetryAbove(bool offered);
    void waitForPage();

    // Read by the waiting dialog's worker while the UI thread writes it;
    // shared, so a wait still under way when the layer goes ends cleanly.
    std::shared_ptr<std::atomic<bool>> loading = std::make_shared<std::atomic<bool>>(true);
    int initialPageId = -1;
    ptc::vip_page_info_entity currentPage;
    ptc::vip_page_info_entity pendingPage;
    // The page a row last put up (by a click or a rest on it), whatever
    // links the user followed in it since; empty after a load that failed.
    std::string rowPageUrl;
    cocos2d::ui::Widget* focusItem = nullptr;
    int currentIndex = 0;
    // The address of the load that failed last, which the retry asks for.
    std::string failedUrl;
    cocos2d::experimental::ui::WebView* webView = nullptr;
    PageLoadFailure* loadFailure = nullptr;
    std::vector<ptc::vip_page_info_entity> pages;
    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    float preselectScrollPercent = -1;
};
