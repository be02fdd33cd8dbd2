/*
 * Shows three operator tabs over a page view whose pages of cards come from a single web request
 * sent in init. The tabs work at once, and pages are added when the answer arrives, in the order
 * of its channels, so a tab and its page are matched by index only. A click or focus on a tab
 * scrolls the pages and marks the tab, while a page view event marks the tab of the current page.
 * listHttp holds the request until it is answered or the panel is destroyed.
 */
#include "recharge/RechargeUsePhoneCardLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargePhoneCardGridView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kSize(1278, 848);
constexpr int kTimeoutMs = 10000;
const cocos2d::Color3B kGrey(188, 188, 188);
constexpr const char* kTabNormal = "recharge_phonecard_tab_normal.png";
constexpr const char* kTabChosen = "recharge_phonecard_tab_disenable.png";

// title is a key for Utils::getString, and iconX is measured in the panel, not in the tab: the
// second tab starts at 412, so its icon at 444 stands 32 inside it.
struct Operator {
    const char* title;
    const char* selectIcon;
    const char* normalIcon;
    float iconX;
};
const Operator kOperators[RechargeUsePhoneCardLayout::kTabs] = {
    {"recharge_cmcc_tab_lab", "cmcc_select-icon.png", "cmcc_normal_icon.png", 32},
    {"recharge_unicom_tab_lab", "unicom_select_icon.png", "unicom_normal_icon.png", 444},
    {"recharge_telecom_tab_lab", "telecom_select_icon.png", "telecom_normal_icon.png", 855},
};

}  // namespace

RechargeUsePhoneCardLayout* RechargeUsePhoneCardLayout::create(cocos2d::extension::TableView* methodList) {
    return createNode<RechargeUsePhoneCardLayout>(methodList);
}

RechargeUsePhoneCardLayout::~RechargeUsePhoneCardLayout() {
    // Null once the answer has come, because onPhoneCardListResult has then dropped the reference
    // and nothing is left to cancel.
    if (!listHttp) return;
    // Cancelled, the list never calls back into a panel that is gone.
    HttpClient::cancel(listHttp);
    listHttp->release();
    listHttp = nullptr;
}

bool RechargeUsePhoneCardLayout::init() {
    if (!Layer::init()) return false;
    setContentSize(kSize);

    addTips();

    auto* background = cocos2d::ui::ImageView::create("image/recharge_phone_layout_bk.png");
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(1278, 707));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2(0, 60));
    addChild(background);

    pageView = cocos2d::ui::PageView::create();
    pageView->setContentSize(Size(1278, 652));
    pageView->setAnchorPoint(Vec2::ZERO);
    pageView->setPosition(Vec2(0, 55));
    pageView->addEventListener(
        [this](cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type) { onPageViewEvent(sender, type); });
    addChild(pageView);

    addOperatorTabs();

    fillRequestIdentity(request, "payment", "get_payment_info_ex_for20");
    // The callback holds a plain pointer to this panel, which is why the destructor has to cancel
    // a request still under way.
    listHttp = request.send(
        [this](int code, const std::string&, ptc::get_phonecard_paytype_list::response* answer) {
            onPhoneCardListResult(code, answer);
        },
        kTimeoutMs);
    // This reference keeps the pointer valid for a later cancel. It is given back exactly once, by
    // the result handler or by the destructor, and both then clear the field.
    if (listHttp) listHttp->retain();
    // Marks the first operator before a page exists, which works because setSelectTab touches only
    // tabs and icons.
    setSelectTab(0);
    return true;
}

// The tip over the cards and the bullet line under them.
void RechargeUsePhoneCardLayout::addTips() {
    auto* tip = cocos2d::ui::RichText::create();
    tip->pushBackElement(cocos2d::ui::RichElementImage::create(0, cocos2d::Color3B::WHITE, 255,
                                                               "image/recharge_phonecard_tipsicon.png"));
    tip->pushBackElement(
        cocos2d::ui::RichElementText::create(1, kGrey, 255, Utils::getString("use_phonecard_tips2"), "", 30));
    // Lays the elements out now instead of leaving it to the first drawing.
    tip->formatText();
    tip->setAnchorPoint(Vec2(0.5f, 0));
    tip->setPosition(Vec2(638, 714));
    addChild(tip);
    auto* bullet = cocos2d::ui::ImageView::create("played_timeline_current_point.png", Widget::TextureResType::PLIST);
    bullet->setAnchorPoint(Vec2(0, 0.5f));
    bullet->setPosition(Vec2(0, 13));
    addChild(bullet);
    auto* bottomTip = cocos2d::ui::Text::create(Utils::getString("use_phonecard_tips"), "", 26);
    bottomTip->setTextColor(cocos2d::Color4B(kGrey));
    bottomTip->setAnchorPoint(Vec2::ZERO);
    bottomTip->setPosition(Vec2(36, 0));
    addChild(bottomTip);
}

// One tab per operator with its icon; the focus on a tab shows its cards.
void RechargeUsePhoneCardLayout::addOperatorTabs() {
    for (int i = 0; i < kTabs; ++i) {
        auto* tab = cocos2d::ui::Button::create(i == 0 ? kTabChosen : kTabNormal, "recharge_phonecard_tab_select.png",
                                                kTabChosen, Widget::TextureResType::PLIST);
        tab->setScale9Enabled(true);
        tab->setContentSize(Size(412, 78));
        tab->setTitleText(Utils::getString(kOperators[i].title));
        tab->setTitleFontSize(36);
        tab->setTitleColor(cocos2d::Color3B::WHITE);
        tab->setAnchorPoint(Vec2::ZERO);
        // The tabs stand side by side at x 0, 412 and 824.
        tab->setPosition(Vec2(412.0f * static_cast<float>(i), 767));
        tab->addClickEventListener([this, i](cocos2d::Ref*) { showTab(i); });
        tab->onFocusChanged = [this, i, tab](Widget*, Widget* gained) {
            // The handler is told which widget gained the focus; the test keeps a tab from showing
            // its page when the focus goes to another widget.
            if (gained == tab) showTab(i);
        };
        addChild(tab);
        tabs[i] = tab;
    }
    linkLeft();
    // The tabs end at 3 * 412 = 1236, short of the panel's 1278. This line starts at 1234 and
    // carries the edge on to 1276.
    auto* line = cocos2d::ui::ImageView::create("recharge_phonecardpage_tab_line.png", Widget::TextureResType::PLIST);
    line->setScale9Enabled(true);
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(Size(42, 1));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(Vec2(1234, 767));
    addChild(line);
    // The icons are children of the panel, not of the tabs, and are added after them so that they
    // are drawn on top.
    for (int i = 0; i < kTabs; ++i) {
        icons[i] = cocos2d::ui::ImageView::create(i == 0 ? kOperators[i].selectIcon : kOperators[i].normalIcon,
                                                  Widget::TextureResType::PLIST);
        icons[i]->setAnchorPoint(Vec2(0, 0.5f));
        icons[i]->setPosition(Vec2(kOperators[i].iconX, 806));
        addChild(icons[i]);
    }
}

void RechargeUsePhoneCardLayout::setMethodRow(int row) {
    methodRow = row;
    linkLeft();
}

// Called when the tabs are built, when the row changes and before the first tab takes the focus,
// so a button not found earlier can still be linked later. When none is found, the link stays as
// it was.
void RechargeUsePhoneCardLayout::linkLeft() {
    Widget* button = recharge::columnButton(methodList, methodRow);
    if (button && tabs[0]) tabs[0]->setLeftFocusWidget(button);
}

cocos2d::ui::Button* RechargeUsePhoneCardLayout::getTab(int index) const {
    return index >= 0 && index < kTabs ? tabs[index] : nullptr;
}

cocos2d::ui::ImageView* RechargeUsePhoneCardLayout::getOperatorIcon(int index) const {
    return index >= 0 && index < kTabs ? icons[index] : nullptr;
}

bool RechargeUsePhoneCardLayout::focusFirstTab() {
    if (!tabs[0]) return false;
    linkLeft();
    FocusManager::setFocus(tabs[0]);
    // Marks the tab directly, without relying on the focus handler to do it.
    setSelectTab(0);
    return true;
}

// Until the list has come there are no pages, so only the marking changes. With two pages, the tab
// of index 2 likewise scrolls nowhere.
void RechargeUsePhoneCardLayout::showTab(int index) {
    // A tab without a page of its own only changes its look.
    if (pageView && index >= 0 && index < pageView->getItems().size()) pageView->scrollToPage(index);
    setSelectTab(index);
}

// Changes only the look and never scrolls, so a page view event can call it without starting
// another scroll.
void RechargeUsePhoneCardLayout::setSelectTab(int index) {
    // An index without a tab, such as 3 for a fourth page, leaves the last choice marked.
    if (index < 0 || index >= kTabs) return;
    selectedTab = index;
    for (int i = 0; i < kTabs; ++i) {
        // One test covers the icon too, since addOperatorTabs fills both arrays before anything is
        // marked.
        if (!tabs[i]) continue;
        const bool chosen = i == index;
        tabs[i]->loadTextureNormal(chosen ? kTabChosen : kTabNormal, Widget::TextureResType::PLIST);
        tabs[i]->setTitleColor(chosen ? cocos2d::Color3B::WHITE : kGrey);
        icons[i]->loadTexture(chosen ? kOperators[i].selectIcon : kOperators[i].normalIcon,
                              Widget::TextureResType::PLIST);
    }
}

void RechargeUsePhoneCardLayout::onPageViewEvent(cocos2d::Ref*, cocos2d::ui::PageView::EventType) {
    // The reverse of showTab: here the page decides which tab is marked.
    setSelectTab(static_cast<int>(pageView->getCurrentPageIndex()));
}

void RechargeUsePhoneCardLayout::onPhoneCardListResult(int code, ptc::get_phonecard_paytype_list::response* answer) {
    // Done before the early return below, so that a failed request is released as well and the
    // destructor does not cancel one that has ended.
    if (listHttp) {
        listHttp->release();
        listHttp = nullptr;
    }
    // After a failed call, a missing answer or a non-zero ret, the tabs stay usable but have no
    // pages.
    if (code != 0 || !answer || answer->ret() != 0) return;
    channels = answer->channel_list();
    for (const ptc::pay_channel_entity& channel : channels) {
        RechargePhoneCardGridView* page = RechargePhoneCardGridView::create(methodList, methodRow);
        if (!page) continue;
        page->setAnchorPoint(Vec2::ZERO);
        page->setPosition(Vec2::ZERO);
        page->payChannelId = channel.pay_channel_id();
        page->setRmbList(channel.rmb_list());
        // Pages are appended, so the first one added belongs to tab 0 and the next to tab 1.
        pageView->addPage(page);
    }
}
