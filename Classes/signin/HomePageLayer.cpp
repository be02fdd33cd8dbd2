/*
 * Draws the home page's header row and holds the tab bar, which is built anew from each good index
 * answer. init builds the header, asks for the index and installs the listeners; after that,
 * events and each onEnter refresh the parts. An answer may name times at which tabs or modules
 * appear or vanish, and a tick every second asks for a new index once the earliest has passed. The
 * purse on the right sets the layout: its width decides where everything to its left stands, so
 * any change of an amount has to go through refreshHeader.
 */
#include "signin/HomePageLayer.h"

#include <glog/logging.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "2d/CCClippingNode.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/IdQueue.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/SignInState.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "recharge/RechargeScene.h"
#include "signin/HomepageReddots.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabWidget.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"
#include "userinfo/UserInfoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Layout;
using cocos2d::ui::Widget;

namespace {

constexpr float kHeadSize = 48;
constexpr float kTitleSize = 55;
const Size kTouchAreaSize(80, 120);
const Size kFirstPanelSize(372, 46);
// The part that stretches starts 125 from the left edge and is 15 wide, so the picture's ends keep
// their shape in a wide field.
const cocos2d::Rect kWideFieldInsets(125, 0, 15, 46);
const cocos2d::Color4B kAmountColour(247, 222, 34, 255);
constexpr int kHintKeys[] = {1017, 1004, 1005, 1016, 1018};
constexpr auto kFrame = Widget::TextureResType::PLIST;
// The queued refresh and the call that cancels it have to use this same key.
const char* const kUnreadRefreshKey = "HomePageLayer.refreshUnreadMessages";
constexpr size_t kLoggedIds = 20;

ImageView* frameImage(const char* frame, Vec2 anchor) {
    auto* image = ImageView::create(frame, kFrame);
    image->setAnchorPoint(anchor);
    return image;
}

// A coin of a field: the gold one is placed by its left edge 16 left of its
// field's end, so at this size both coins stand centred on their fields'
// ends and clear of their amounts, a gold of 0 as much as any other.
ImageView* coinImage(const char* frame, Vec2 anchor) {
    ImageView* coin = frameImage(frame, anchor);
    // Has to be switched off before the size is set, or the widget would follow the size of its
    // texture and disregard the one given here.
    coin->ignoreContentAdaptWithSize(false);
    coin->setContentSize(Size(HomePageLayer::kCoinSize, HomePageLayer::kCoinSize));
    return coin;
}

// An invisible area larger than the icon it serves, so that small icons are easy to hit. It has no
// position yet; refreshHeader gives it one.
Layout* touchArea(cocos2d::Node* parent) {
    auto* area = Layout::create();
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(kTouchAreaSize);
    area->setAnchorPoint(Vec2(0.5f, 0.5f));
    area->setTouchEnabled(true);
    parent->addChild(area);
    return area;
}

const char* netStateFrame(int state) {
    switch (state) {
    case 1: return "netstate_wired.png";
    case 2: return "netstate_wifi.png";
    case 3: return "netstate_phone.png";
    // Covers every state not listed, so an unknown value shows the picture for no network.
    default: return "netstate_none.png";
    }
}

const char* headFrameOf() {
    // Tested first, so an account for which both tests hold gets the svip ring.
    if (MyUser::isSvip()) return "svip_headimage_background.png";
    if (MyUser::isVip()) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

// Sizes a gold or coin field to its amount: narrow ones keep the picture's
// caps, wide ones stretch between the fixed left part and the right edge.
float sizeField(cocos2d::ui::Widget* field, float textWidth) {
    const float width = HomePageLayer::fieldWidth(textWidth);
    // The stretch limits are set through the concrete class, hence the two casts; any other widget
    // would only be resized.
    if (auto* button = dynamic_cast<Button*>(field)) {
        if (textWidth > HomePageLayer::kNarrowTextWidth) button->setCapInsets(kWideFieldInsets);
    } else if (auto* image = dynamic_cast<ImageView*>(field)) {
        if (textWidth > HomePageLayer::kNarrowTextWidth) image->setCapInsets(kWideFieldInsets);
    }
    field->setContentSize(Size(width, HomePageLayer::kFieldHeight));
    return width;
}

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HomePageLayer* HomePageLayer::create() {
    return createNode<HomePageLayer>();
}

float HomePageLayer::fieldWidth(float textWidth) {
    // A text of exactly the narrow limit still gets the fixed width. sizeField uses the same limit
    // for the stretch, and the two have to stay in step.
    return textWidth <= kNarrowTextWidth ? kNarrowFieldWidth : textWidth + kFieldPadding;
}

int HomePageLayer::defaultTabIndex(const ptc::homepage_content_entity& index) {
    int shown = 0;
    int selected = 0;
    for (const ptc::homepage_tab_entity& tab : index.tabpage()) {
        // Tabs with "show_after" have no title, so they take no place.
        if (tab.has_show_after()) continue;
        // The result is a place in the visible bar, not in the record. With tabs 3, 5 (which has
        // "show_after") and 7 and a default of 7, tab 5 is skipped and the result is 1. Without a
        // match the first tab is selected; of several with the same id the last one wins.
        if (index.has_default_select_id() && index.default_select_id() == tab.banner_tab_id()) selected = shown;
        ++shown;
    }
    return selected;
}

std::set<int> HomePageLayer::refreshTimesOf(const ptc::homepage_content_entity& index) {
    // The set sorts the times and drops duplicates, so its first element is the next one due: 300,
    // 60 and 60 become 60 and 300.
    std::set<int> times;
    // Generic because tabs and modules are different record types that offer the same two pairs of
    // getters.
    auto add = [&times](const auto& entry) {
        if (entry.has_show_after()) times.insert(entry.show_after());
        if (entry.has_hide_after()) times.insert(entry.hide_after());
    };
    for (const ptc::homepage_tab_entity& tab : index.tabpage()) {
        add(tab);
        for (const ptc::homepage_module_entity& module : tab.module()) add(module);
    }
    return times;
}

bool HomePageLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    buildHeader();
    // Needs the finished header: it fills, measures and places the nodes that buildHeader only
    // creates.
    refreshHeader();
    // The base scene shows the same warning; it is shown once either way.
    ZervaScene::showMobileNetworkTip(this);
    requestIndexContent();
    schedule(CC_SCHEDULE_SELECTOR(HomePageLayer::update), 1.0f);
    installListeners();
    return true;
}

void HomePageLayer::buildHeader() {
    hints = JoystickTipsWidget::create();
    for (int key : kHintKeys) hints->addTip(key);
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(960, 90));
    addChild(hints);

    auto* logo = frameImage(ZervaScene::kLogoFrame, Vec2(0, 0.5f));
    logo->setPosition(Vec2(90, kHeaderY));
    addChild(logo);

    buildPurse();
    buildHead();
    buildStatusIcons();

    content = Layout::create();
    // onIndexContent finds the container by this tag, while getTabWidget uses the member; both
    // must mean the same node.
    content->setTag(kContentTag);
    content->ignoreContentAdaptWithSize(false);
    content->setAnchorPoint(Vec2::ZERO);
    content->setPosition(Vec2::ZERO);
    content->setContentSize(Size(1920, 1080));
    addChild(content);
}

// The gold button and the coin field, right-aligned in one panel; refreshHeader sizes them.
void HomePageLayer::buildPurse() {
    coinPanel = Layout::create();
    coinPanel->ignoreContentAdaptWithSize(false);
    // Anchored at its right edge, so a wider purse grows to the left and its end stays at 1827.
    coinPanel->setAnchorPoint(Vec2(1, 0.5f));
    coinPanel->setPosition(Vec2(1827, kHeaderY));
    coinPanel->setContentSize(kFirstPanelSize);
    addChild(coinPanel);

    goldButton = Button::create("homepage_gcoin_normal.png", "homepage_gcoin_select.png",
                                "homepage_gcoin_normal.png", kFrame);
    goldButton->setScale9Enabled(true);
    goldButton->ignoreContentAdaptWithSize(false);
    goldButton->setAnchorPoint(Vec2(1, 0.5f));
    goldButton->addClickEventListener([this](cocos2d::Ref*) { onGoldClicked(); });
    coinPanel->addChild(goldButton);
    goldText = cocos2d::ui::Text::create("", "", kAmountFontSize);
    goldText->setTextColor(kAmountColour);
    goldText->setAnchorPoint(Vec2(0, 0.5f));
    goldButton->addChild(goldText);
    goldIcon = coinImage("zerva_gcoin.png", Vec2(0, 0.5f));
    goldButton->addChild(goldIcon);

    coinField = frameImage("homepage_coin.png", Vec2(1, 0.5f));
    coinField->setScale9Enabled(true);
    coinField->ignoreContentAdaptWithSize(false);
    coinPanel->addChild(coinField);
    coinIcon = coinImage("zerva_yuncoin.png", Vec2(0.5f, 0.5f));
    coinField->addChild(coinIcon);
    coinText = cocos2d::ui::Text::create("", "", kAmountFontSize);
    coinText->setTextColor(kAmountColour);
    coinText->setAnchorPoint(Vec2(0, 0.5f));
    // A child of the panel, unlike goldText, which belongs to its button. Its position is
    // therefore in panel coordinates, and being added after the field it is drawn above it.
    coinPanel->addChild(coinText);
}

// The round avatar in its membership ring under the title picture; a click opens the user's page.
void HomePageLayer::buildHead() {
    headFrame = frameImage(headFrameOf(), Vec2(0.5f, 0.5f));
    headFrame->ignoreContentAdaptWithSize(false);
    headFrame->setContentSize(Size(kHeadSize, kHeadSize));
    addChild(headFrame);

    headTouchArea = touchArea(this);
    headTouchArea->addClickEventListener([](cocos2d::Ref*) {
        if (UserInfoScene* page = UserInfoScene::create()) cocos2d::Director::getInstance()->pushScene(page);
    });

    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    // Brings the mask to the avatar's size, whatever the picture measures: one 96 wide is scaled
    // by 0.5. The width test prevents a division by zero.
    if (mask && mask->getContentSize().width > 0) mask->setScale(kHeadSize / mask->getContentSize().width);
    headClip = cocos2d::ClippingNode::create(mask);
    // Only mask pixels with an alpha above one half let the avatar through. At the default of 1
    // the alpha test is off and the avatar would show as a square.
    headClip->setAlphaThreshold(0.5f);
    headClip->setAnchorPoint(Vec2(0, 0.5f));
    addChild(headClip);
    avatar = AnyImageView::create();
    avatar->setFocusEnabled(false);
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(kHeadSize, kHeadSize));
    // The mask sprite also stands at the clip node's origin, so circle and picture share one
    // centre.
    avatar->setPosition(Vec2::ZERO);
    headClip->addChild(avatar);

    titleImage = AnyImageView::create(false);
    titleImage->setFocusEnabled(false);
    titleImage->ignoreContentAdaptWithSize(false);
    titleImage->setContentSize(Size(kTitleSize, kTitleSize));
    titleImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(titleImage);
    loadPictures();
}

// The network state and the unread messages, whose click opens the chat.
void HomePageLayer::buildStatusIcons() {
    separator = frameImage("homepage_sperate.png", Vec2(0, 0.5f));
    addChild(separator);
    netStateIcon = frameImage(netStateFrame(Global::getNetworkState()), Vec2(0, 0.5f));
    addChild(netStateIcon);
    unreadIcon = frameImage("homepage_unreadmsg.png", Vec2(0, 0.5f));
    unreadIcon->setTouchEnabled(true);
    addChild(unreadIcon);

    unreadBadge = Button::create("redpoint_number_img.png", "", "", kFrame);
    unreadBadge->setScale9Enabled(true);
    unreadBadge->setFocusEnabled(false);
    unreadBadge->setTitleFontSize(kAmountFontSize);
    unreadBadge->setAnchorPoint(Vec2::ZERO);
    // Stays hidden until refreshUnreadMessages has counted something, so no empty badge shows
    // before the first list arrives.
    unreadBadge->setVisible(false);
    addChild(unreadBadge);

    unreadTouchArea = touchArea(this);
    unreadTouchArea->addClickEventListener([this](cocos2d::Ref*) { onUnreadClicked(); });
}

void HomePageLayer::refreshHeader() {
    // The texts come first, because the field widths below are measured from them.
    coinText->setString(Utils::format("%d", MyUser::getCoin()));
    goldText->setString(Utils::format("%d", MyUser::getGold()));

    const float goldWidth = sizeField(goldButton, goldText->getContentSize().width);
    goldIcon->setPosition(Vec2(-16, 23));
    goldText->setPosition(Vec2(26, 23));
    const float coinWidth = sizeField(coinField, coinText->getContentSize().width);
    coinIcon->setPosition(Vec2(0, 23));

    // Cut to a whole number so that the row does not stand on fractions: widths of 150.5 and 120
    // give 298.5, used as 298.
    const float w = static_cast<float>(static_cast<int>(goldWidth + 28 + coinWidth));
    coinPanel->setContentSize(Size(w, kFieldHeight));
    goldButton->setPosition(Vec2(w, 23));
    coinText->setPosition(Vec2(46, 23));
    // The field is anchored at its right edge. With the widths 150.5 and 120 and a panel of 298 it
    // ends at 134.5 and starts at 14.5, which leaves room for the coin centred on its left end.
    coinField->setPosition(Vec2(w - goldWidth - 13, 23));

    // All nodes left of the purse are placed relative to this point: a purse that grows by 40
    // moves each of them 40 to the left.
    const float x0 = kRowEnd - w;
    // Ring, touch area, clipped avatar and title picture share one point and have to move
    // together. The casts give the list a single element type.
    for (cocos2d::Node* node : {static_cast<cocos2d::Node*>(headFrame), static_cast<cocos2d::Node*>(headTouchArea),
                                static_cast<cocos2d::Node*>(headClip), static_cast<cocos2d::Node*>(titleImage)}) {
        node->setPosition(Vec2(x0, kHeaderY));
    }
    separator->setPosition(Vec2(x0 - 52, kHeaderY));
    netStateIcon->setPosition(Vec2(x0 - 125, kHeaderY));
    unreadIcon->setPosition(Vec2(x0 - 198, kHeaderY));
    unreadBadge->setPosition(Vec2(x0 - 178, 1010));
    // The icon is anchored at its left edge and the area at its centre, so half the icon's width
    // brings their centres together.
    unreadTouchArea->setPosition(Vec2(x0 - 198 + unreadIcon->getContentSize().width / 2, kHeaderY));
}

void HomePageLayer::loadPictures() {
    avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    const std::string title = MyUser::getAccountTitleImage();
    titleImage->loadImage(title, nullptr, true);
    // The same node serves whoever is signed in, so it is hidden for an account without a title
    // and shown again for one that has it.
    titleImage->setVisible(!title.empty());
}

void HomePageLayer::loadNetState() { netStateIcon->loadTexture(netStateFrame(Global::getNetworkState()), kFrame); }

void HomePageLayer::loadHeadFrame() {
    headFrame->loadTexture(headFrameOf(), kFrame);
    // Set again after the change of texture, so the ring keeps its size whichever frame was
    // loaded.
    headFrame->setContentSize(Size(kHeadSize, kHeadSize));
}

void HomePageLayer::refreshUserInfo() {
    loadPictures();
    refreshHeader();
}

void HomePageLayer::listenFor(const char* event, const std::function<void(cocos2d::EventCustom*)>& handler) {
    // Tied to this layer's node, the listeners are paused while the layer is off the stage and
    // removed with it. Events sent while another page covers this one are therefore missed, which
    // is why onEnter reloads the header by itself.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(event, handler), this);
}

void HomePageLayer::installListeners() {
    listenFor(Global::GLOBAL_EVENTCUSCOMNAME, [this](cocos2d::EventCustom* event) {
        const char* flag = static_cast<const char*>(event->getUserData());
        // Compared by content, not by pointer, as the sender's text may be stored elsewhere; an
        // event without data is ignored.
        if (flag && std::string(flag) == Global::GLOBAL_NETWORKSTATE) loadNetState();
    });
    listenFor(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { refreshUserInfo(); });
    // Arrivals from thousands of senders announce the list slice by slice,
    // several times a turn: the figure and its asks walk the partners once
    // a turn.
    listenFor(kChatListEvent, [this](cocos2d::EventCustom*) {
        NodeUtils::onceNextTurn(this, kUnreadRefreshKey, [this] { refreshUnreadMessages(); });
    });
    listenFor(kDialogExitEvent, [](cocos2d::EventCustom* event) {
        // The data must first be cast to the type it was sent as; only then can the dynamic cast
        // tell whether it was the chat. After a chat the conversations are fetched again, as what
        // was read there changes the unread counts.
        auto* dialog = static_cast<Dialog*>(event->getUserData());
        if (dynamic_cast<ChatMessageDialog*>(dialog)) ImSystem::ImGetConverstation();
    });
    // A sign-out empties the badge at once.
    listenFor(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) {
        if (MyUser::getAccountId() < 0) refreshUnreadMessages();
    });
    listenFor(kRedPointEvent, [](cocos2d::EventCustom*) { requestHomepageReddots(); });
    listenFor(kUpdateIndexEvent, [this](cocos2d::EventCustom*) {
        // The request below is the reload that onEnter would otherwise make, so the mark is taken
        // down to avoid a second one.
        homeReloadPending = false;
        requestIndexContent();
        requestHomepageReddots();
    });
}

void HomePageLayer::onEnter() {
    cocos2d::Layer::onEnter();
    // init has scheduled this selector already. The scheduler only updates the interval of one it
    // knows, so the tick does not run twice.
    schedule(CC_SCHEDULE_SELECTOR(HomePageLayer::update), 1.0f);
    loadPictures();
    refreshHeader();
    loadNetState();
    loadHeadFrame();
    requestHomepageReddots();
    // Set before the conversations are asked for, in seconds of the wall clock rather than the
    // director's own time used by the tick.
    ImSystem::setChatStartTime(nowSeconds());
    ImSystem::ImGetConverstation();
    if (homeReloadPending) {
        requestIndexContent();
        homeReloadPending = false;
    }
}

void HomePageLayer::update(float) {
    const double now = cocos2d::Director::getInstance()->now();
    // The times count from the arrival of the index. With an earliest time of 60 and an arrival at
    // 1000, nothing happens at 1060 and the first tick after it asks. An index without times is
    // never polled.
    if (refreshTimes.empty() || now - indexArrivedAt <= *refreshTimes.begin()) return;
    indexArrivedAt = now;
    // Emptied so that the following ticks do not ask again while the answer is on its way; the
    // next good answer fills it.
    refreshTimes.clear();
    requestIndexContent();
}

void HomePageLayer::requestIndexContent() {
    ptc::homepage_content::request request;
    request.set_m(ptc::homepage_content::kModule);
    request.set_a(ptc::homepage_content::kAction);
    request.set_pid(Global::getChannelName());
    request.set_ver(Global::getVersionCode());
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::homepage_content::response* answer) {
            onIndexContent(code, body, answer);
        },
        kRequestErrorRetry, this, this);
}

void HomePageLayer::onIndexContent(int code, const std::string&, ptc::homepage_content::response* answer) {
    // A failed answer returns before anything is removed, so the tabs already shown stay usable.
    if (code != 0 || !answer || answer->ret() != 0) return;
    auto* container = dynamic_cast<Layout*>(getChildByTag(kContentTag));
    if (!container) return;
    // The focus goes with the old bar; a player who held it on a title or a
    // tile finds it on the new bar, drawn, not nowhere.
    Widget* held = FocusManager::findFocusedIn(container);
    const auto* heldTile = dynamic_cast<HomepageTabItem*>(held);
    // The id is copied now because the tile is destroyed with the old bar. It stays empty when the
    // focus was on something other than a tile.
    const std::optional<int> heldItem = heldTile ? std::optional<int>(heldTile->getRecord().item_id()) : std::nullopt;
    container->removeAllChildren();
    // The age of the index starts here, with the answer, not when the request was sent.
    indexArrivedAt = cocos2d::Director::getInstance()->now();
    refreshTimes = refreshTimesOf(answer->content());
    const int selected = defaultTabIndex(answer->content());
    if (HomepageTabWidget* tabs = HomepageTabWidget::create(*answer)) {
        tabs->setAnchorPoint(Vec2::ZERO);
        tabs->setPosition(Vec2(0, kTabsY));
        tabs->setContentSize(Size(1920, kTabsHeight));
        // Chosen without animation, so a rebuilt bar does not slide through its tabs on each
        // reload.
        tabs->setSelectedIndex(selected, !TabWidget::kAnimated);
        container->addChild(tabs);
        // The old widget may be gone by now, so the pointer is only tested and never followed.
        // Without a held focus nothing is taken over, and a player in the header keeps their
        // place.
        if (held) tabs->takeFocusOver(heldItem);
    }
    // The new bar starts without the marks the old one had been given, so they are asked for
    // again.
    requestHomepageReddots();
}

HomepageTabWidget* HomePageLayer::getTabWidget() const {
    if (!content) return nullptr;
    // Searched by type at each call, since every good answer replaces the bar and a stored pointer
    // would go stale. The result is null until the first bar is in place.
    for (cocos2d::Node* child : content->getChildren()) {
        if (auto* tabs = dynamic_cast<HomepageTabWidget*>(child)) return tabs;
    }
    return nullptr;
}

void HomePageLayer::refreshUnreadMessages() {
    // This run does the work of a refresh still queued for the next turn, as after a sign-out, so
    // that one is dropped.
    unschedule(kUnreadRefreshKey);
    const ChatStore& store = ChatStore::get();
    // A partner without a face whose record is asked for already, or was
    // answered, is not asked again: the list stays the new ones, not every
    // partner at every refresh.
    std::vector<int> missing;
    int64_t total = 0;
    for (const ptc::userinfo& partner : store.partners) {
        if (partner.avatar().empty() && !store.userRecordAsked(partner.id())) missing.push_back(partner.id());
        // Missing, zero and negative counts are left out, so one partner cannot lower the sum of
        // the others.
        if (partner.has_unreadnum() && partner.unreadnum() > 0) total += partner.unreadnum();
    }
    if (total > 0) {
        // 99 is still written out; from 100 on the badge shows dots, which keeps it narrow.
        const std::string text = total > 99 ? "..." : Utils::format("%lld", static_cast<long long>(total));
        unreadBadge->setContentSize(Size(Utils::getTextWidth(text, kAmountFontSize) + 27.5f, 39));
        unreadBadge->setTitleText(text);
        unreadBadge->setVisible(true);
    } else {
        unreadBadge->setVisible(false);
    }
    if (!missing.empty()) {
        // Thousands of ids make no line worth reading: the count, and the
        // list while it is short.
        LOG(INFO) << "GET USERINFO  "
                  << (missing.size() <= kLoggedIds ? IdQueue::joinList(missing)
                                                   : std::to_string(missing.size()) + " accounts");
        Utils::requestUsersInfo(missing);
    }
    LOG(INFO) << "UNREAD MESSAGE NUM==>" << total;
    // Sent at every refresh, a total of 0 included, so that the tab bar can also take its mark
    // away.
    ui_thread::dispatch(HomepageTabWidget::kTabReddotEvent);
}

void HomePageLayer::onGoldClicked() {
    // The click is reported under the recharge item's id before the page is made, so it counts
    // even if no page opens.
    HomepageTabItem::reportBannerClick(kRechargeItemId);
    if (RechargeScene* page = RechargeScene::create()) cocos2d::Director::getInstance()->pushScene(page);
}

void HomePageLayer::onUnreadClicked() {
    if (ChatMessageDialog* dialog = ChatMessageDialog::create(cocos2d::Director::getInstance()->getRunningScene())) {
        dialog->show();
    }
}
