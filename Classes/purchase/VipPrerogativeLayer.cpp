#include "purchase/VipPrerogativeLayer.h"

#include <new>
#include <utility>

#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/VipPageParts.h"
#include "purchase/VipPrerogativeListItem.h"
#include "ui/PageHeader.h"
#include "ui/AnyImageView.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kRowPitch = VipPrerogativeListItem::kHeight + 10;
constexpr const char* kShowPendingKey = "VipPrerogativeLayer_showPendingPage";
const Size kPageArea(1340, 695);

// The host part of a web address, shown under the page's picture.
std::string hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

VipPrerogativeLayer* VipPrerogativeLayer::create(int initialPageId) {
    auto* layer = new (std::nothrow) VipPrerogativeLayer(initialPageId);
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

VipPrerogativeLayer::~VipPrerogativeLayer() = default;

bool VipPrerogativeLayer::init() {
    if (!Layer::init()) return false;
    auto* background = cocos2d::ui::ImageView::create("image/buyvip_scene_bk.webp");
    background->setAnchorPoint(Vec2::ZERO);
    addChild(background);

    // Where the page would be drawn: its picture and host, with a hint that
    // A opens it in the browser.
    pagePanel = DialogPanel::makePanel(kPageArea);
    pagePanel->setAnchorPoint(Vec2::ZERO);
    pagePanel->setPosition(Vec2(538, 240));
    pagePicture = AnyImageView::create(true);
    pagePicture->ignoreContentAdaptWithSize(false);
    pagePicture->setContentSize(Size(1110, 435));
    pagePicture->setAnchorPoint(Vec2(0.5f, 1));
    pagePicture->setPosition(Vec2(kPageArea.width / 2, kPageArea.height - 60));
    pagePicture->setFocusEnabled(false);
    pagePanel->addChild(pagePicture);
    pageHost = cocos2d::ui::Text::create("", "", 32);
    pageHost->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    pageHost->setAnchorPoint(Vec2(0.5f, 0.5f));
    pageHost->setPosition(Vec2(kPageArea.width / 2, 130));
    pagePanel->addChild(pageHost);
    auto* hint = cocos2d::ui::Text::create(Utils::getString("vip_prerogative_open_in_browser"), "", 28);
    hint->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    hint->setAnchorPoint(Vec2(0.5f, 0.5f));
    hint->setPosition(Vec2(kPageArea.width / 2, 70));
    pagePanel->addChild(hint);
    addChild(pagePanel);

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
    // Up and down on the buy button stay there: they scrolled the page
    // drawn in the window, which the browser now shows.
    buyButton->setUpFocusWidget(Widget::INVALIDP);
    buyButton->setDownFocusWidget(Widget::INVALIDP);
    addChild(buyButton);

    if (JoystickTipsWidget* hints = vip_page::keyHints({vip_page::kKeyA, vip_page::kKeyB})) addChild(hints);

    if (!vip_page::pagesNotOffered()) loadPages();
    return true;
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
            showPage(page);
            openPage(page);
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
    showPage(currentPage);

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
    showPage(pendingPage);
}

void VipPrerogativeLayer::showPage(const ptc::vip_page_info_entity& page) {
    shownPage = page;
    if (!page.img_url().empty()) pagePicture->loadImage(page.img_url(), nullptr, true);
    pageHost->setString(hostOf(page.html_url()));
}

void VipPrerogativeLayer::openPage(const ptc::vip_page_info_entity& page) {
    // The browser takes only http and https addresses.
    if (!page.html_url().empty()) System::openUrl(page.html_url());
}
