#include "purchase/VipPrerogativeLayer.h"

#include <chrono>
#include <new>
#include <utility>

#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/VipPageParts.h"
#include "purchase/VipPrerogativeListItem.h"
#include "ui/PageHeader.h"
#include "ui/CocosGUI.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIWebView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::WebView;
using cocos2d::ui::Widget;

namespace {

constexpr float kRowPitch = VipPrerogativeListItem::kHeight + 10;
constexpr const char* kShowPendingKey = "VipPrerogativeLayer_showPendingPage";
const Size kPageArea(1340, 695);
constexpr int kPageWaitStepMs = 10;

using Key = cocos2d::EventKeyboard::KeyCode;

}  // namespace

VipPrerogativeLayer* VipPrerogativeLayer::create(int initialPageId) {
    return createNode<VipPrerogativeLayer>(initialPageId);
}

VipPrerogativeLayer::~VipPrerogativeLayer() {
    // A page wait still under way ends with the layer.
    loading->store(false);
}

bool VipPrerogativeLayer::init() {
    if (!Layer::init()) return false;
    auto* background = cocos2d::ui::ImageView::create("image/buyvip_scene_bk.webp");
    background->setAnchorPoint(Vec2::ZERO);
    addChild(background);

    buildWebView();

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("vip_prerogative_scene_title")));

    listView = cocos2d::ui::ListView::create();
    listView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    listView->setBounceEnabled(true);
    listView->setItemsMargin(10);
    listView->ignoreContentAdaptWithSize(false);
    listView->setContentSize(Size(VipPrerogativeListItem::kWidth, kListHeight));
    listView->setAnchorPoint(Vec2::ZERO);
    listView->setPosition(Vec2(90, 122));
    // The rows out of its view are not drawn: their pictures leave the GPU at rest.
    listView->setCullItemsOutOfView(true);
    addChild(listView);

    buyButton = cocos2d::ui::Button::create("vippreogative_scene_buy_vip_normal.png",
                                            "vippreogative_scene_buy_vip_select.png",
                                            "vippreogative_scene_buy_vip_normal.png", Widget::TextureResType::PLIST);
    buyButton->setAnchorPoint(Vec2(0.5f, 0));
    buyButton->setPosition(Vec2(1208, 80));
    buyButton->addClickEventListener([](cocos2d::Ref*) {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        if (BuyVipDialog* dialog = BuyVipDialog::create(director->getRunningScene(), false)) dialog->show();
        director->popScene();
    });
    addChild(buyButton);
    addPageKeys();
    // Up and down on the buy button stay there: they page the web page.
    buyButton->setUpFocusWidget(Widget::INVALIDP);
    buyButton->setDownFocusWidget(Widget::INVALIDP);

    page_header::addKeyHints(this, {vip_page::kKeyA, vip_page::kKeyB});

    if (!vip_page::pagesNotOffered()) loadPages();
    return true;
}

void VipPrerogativeLayer::buildWebView() {
    webView = WebView::create();
    webView->ignoreContentAdaptWithSize(false);
    webView->setFocusEnabled(false);
    webView->setContentSize(kPageArea);
    webView->setAnchorPoint(Vec2::ZERO);
    webView->setPosition(Vec2(538, 240));
    webView->setOnShouldStartLoading([this](WebView*, const std::string&) {
        waitForPage();
        return true;
    });
    addChild(webView, 0);
    loadFailure = PageLoadFailure::watch(
        webView, [this] { retryPage(); },
        [this, flag = loading] {
            flag->store(false);
            offerRetryAbove(false);
        },
        [this](const std::string& url) { onPageFailed(url); });
}

void VipPrerogativeLayer::onPageFailed(const std::string& url) {
    rowPageUrl.clear();
    failedUrl = url;
    loading->store(false);
    if (!loadFailure->isShowing()) return;
    // The retry has the keys now: a rest on a row begun before the failure
    // would take them back and ask for its page again behind the notice.
    unschedule(kShowPendingKey);
    offerRetryAbove(true);
}

void VipPrerogativeLayer::retryPage() {
    offerRetryAbove(false);
    const std::string address = failedUrl.empty() ? webView->getURL() : failedUrl;
    // A row's page asked for again is that row's page up once it comes; a
    // link of a page is not.
    if (address == webView->getURL()) rowPageUrl = address;
    webView->loadURL(address);
    // As after a row's click: the buy button's up and down page what comes.
    FocusManager::setFocus(buyButton);
}

void VipPrerogativeLayer::offerRetryAbove(bool offered) {
    if (!buyButton) return;
    buyButton->setUpFocusWidget(offered ? static_cast<Widget*>(loadFailure->getRetryButton()) : Widget::INVALIDP);
}

void VipPrerogativeLayer::addPageKeys() {
    // They hear only while the buy button has the focus, and go with it.
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](Key key, cocos2d::Event*) {
        if (key == Key::KEY_UP_ARROW || key == Key::KEY_DPAD_UP) webView->pageUp();
        if (key == Key::KEY_DOWN_ARROW || key == Key::KEY_DPAD_DOWN) webView->pageDown();
    };
    FocusManager::getInstance()->addListener(buyButton, keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int button, cocos2d::Event*) {
        if (button == cocos2d::Controller::BUTTON_DPAD_UP) webView->pageUp();
        if (button == cocos2d::Controller::BUTTON_DPAD_DOWN) webView->pageDown();
    };
    FocusManager::getInstance()->addListener(buyButton, pad);
}

void VipPrerogativeLayer::loadPage(const std::string& url) {
    rowPageUrl = url;
    webView->loadURL(url);
}

void VipPrerogativeLayer::waitForPage() {
    loading->store(true);
    DialogWaiting* waiting = DialogWaiting::create(cocos2d::Director::getInstance()->getRunningScene());
    if (!waiting) return;
    waiting->setTask([flag = loading] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPageWaitLimitMs);
        while (flag->load() && std::chrono::steady_clock::now() < giveUp) Utils::sleep(kPageWaitStepMs);
    });
    waiting->show();
}

void VipPrerogativeLayer::loadPages() {
    ptc::GetVipPermissionList::request request;
    request.set_m("VipPage");
    request.set_a("get_vip_page_info");
    UserProfile* profile = UserProfile::getInstance();
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetVipPermissionList::response* answer) {
            if (code == 0 && answer && answer->ret() == 0) onPagesLoaded(*answer);
        },
        kRequestErrorToast, nullptr, this);
}

void VipPrerogativeLayer::onPagesLoaded(const ptc::GetVipPermissionList::response& answer) {
    pages = answer.content();
    listView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    for (size_t i = 0; i < pages.size(); ++i) {
        const ptc::vip_page_info_entity page = pages[i];
        const bool selected = page.page_info_id() == initialPageId;
        VipPrerogativeListItem* row = VipPrerogativeListItem::create(page, selected);
        if (!row) continue;
        row->setAnchorPoint(Vec2::ZERO);
        listView->pushBackCustomItem(row);
        // The last page with the preselected id wins, else the first.
        if (i == 0 || selected) {
            focusItem = row;
            currentPage = page;
            currentIndex = static_cast<int>(i);
        }
        row->addClickEventListener([this, page](cocos2d::Ref*) {
            loadPage(page.html_url());
            FocusManager::setFocus(buyButton);
        });
        row->onFocusChanged = [this, row, page](Widget*, Widget* gained) {
            if (gained != row) return;
            pendingPage = page;
            unschedule(kShowPendingKey);
            scheduleOnce([this](float elapsed) { showPendingPage(elapsed); }, kFocusRestSeconds, kShowPendingKey);
        };
    }
    if (Widget* focused = FocusManager::getFocusedWidget()) FocusManager::clearFocus(focused);
    FocusManager::setFocus(focusItem);
    loadPage(currentPage.html_url());

    const int n = static_cast<int>(pages.size());
    const float inner = n == 0 ? 0 : static_cast<float>(n) * VipPrerogativeListItem::kHeight + (n - 1) * 10.0f;
    listView->setInnerContainerSize(Size(VipPrerogativeListItem::kWidth, inner));
    listView->jumpToTop();
    if (currentIndex >= 5 && inner > kListHeight) {
        // The preselected row ends at the list's bottom edge.
        const float rowBottom = static_cast<float>(currentIndex) * kRowPitch + VipPrerogativeListItem::kHeight;
        const int distance = static_cast<int>(rowBottom - kListHeight);
        preselectScrollPercent = static_cast<float>(distance) / (inner - kListHeight) * 100.0f;
        listView->scrollToPercentVertical(preselectScrollPercent, 0.2f, false);
    }
}

void VipPrerogativeLayer::showPendingPage(float) {
    unschedule(kShowPendingKey);
    // The row's page up already is not loaded again, nor is a page the user
    // went on to by a link in it. Loading it would put the waiting dialog
    // over the page (a click on the buy button meanwhile is lost), and the
    // dialog gives the focus back to the row as it closes, which starts the
    // next rest: the page would reload every second, and a link followed
    // would be undone as soon as its page came.
    if (pendingPage.html_url() == rowPageUrl) return;
    loadPage(pendingPage.html_url());
}
