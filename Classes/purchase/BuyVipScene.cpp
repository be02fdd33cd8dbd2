/*
 * Runs the membership page: a left column with the buy button, the two tiers and the user's terms,
 * and an area at the right for the chosen tier's privileges. A click or focus on a tier goes
 * through showTierOrLoad, which requests the privileges or shows those already held. An answer is
 * stored, handed to the tier's layer and then shown. The state lines are rebuilt on entering and
 * when either of two events reports a change. Leaving by the back key may bring up an advert built
 * from the last answer.
 */
#include "purchase/BuyVipScene.h"

#include <new>
#include <tuple>
#include <utility>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/BuyVipDetailLayer.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/VipPageParts.h"
#include "purchase/ShowZervaAdDialog.h"
#include "ui/PageHeader.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::RichElementText;
using cocos2d::ui::Widget;

namespace {

constexpr int kEnterAction = 7;
constexpr const char* kLobbyEvent = "GLS_EventCuscomName";
const cocos2d::Color3B kLabelColour(188, 188, 188);
const cocos2d::Color3B kDateColour(217, 189, 136);

RichElementText* lineText(const cocos2d::Color3B& colour, const std::string& text) {
    return RichElementText::create(0, colour, 255, text, "", 28);
}

// The line is autoreleased, so the caller has to add it to a parent before the frame ends.
cocos2d::ui::RichText* stateLine(float y) {
    auto* line = cocos2d::ui::RichText::create();
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(Vec2(90, y));
    return line;
}

// The normal picture also serves as the disabled one. Both names are frames of a sprite sheet,
// which must be loaded before.
cocos2d::ui::Button* columnButton(const char* normal, const char* pressed, float y) {
    auto* button = cocos2d::ui::Button::create(normal, pressed, normal, Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(54, y));
    return button;
}

// A tier's value: its expiry date in gold, or "not purchased" in white.
RichElementText* stateValue(bool valid, int ends) {
    // The time is ignored for a tier that is not valid.
    if (!valid) return lineText(cocos2d::Color3B::WHITE, Utils::getString("non_purchased_vip_lab"));
    return lineText(kDateColour, Utils::formatLocalized("vip_expiration_time_lab", Utils::formatDate(ends).c_str()));
}

}  // namespace

BuyVipScene* BuyVipScene::create() {
    return createNode<BuyVipScene>();
}

// The argument is not used; both forms build the same page.
BuyVipScene* BuyVipScene::create(int) { return create(); }

BuyVipScene::~BuyVipScene() = default;

bool BuyVipScene::init() {
    if (!ZervaScene::init()) return false;
    // The page's own background covers the window.
    setBackgroundVisible(false);
    System::sendAnalyticsEvent("EnterBuyVipScene");
    setBackEnabled(true);
    // Both callbacks hold this scene: one decides what leaving does, the other first brings the
    // focus back from the right area.
    setBackCallback([this] { onBack(); });
    setColumnReturn([this] { return returnToColumn(); });
    Utils::reportAction(kEnterAction, "");

    auto* background = cocos2d::ui::ImageView::create("image/buyvip_scene_bk.webp");
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("buyvip_scene_title1")));
    page_header::addKeyHints(this, {vip_page::kKeyA, vip_page::kKeyB, vip_page::kKeyRB});
    detailBackground = cocos2d::ui::ImageView::create(kSvipDetailPicture);
    detailPicture = kSvipDetailPicture;
    // Later pictures are fitted into the first one's size.
    detailBackground->ignoreContentAdaptWithSize(false);
    detailBackground->setAnchorPoint(Vec2::ZERO);
    detailBackground->setPosition(Vec2(480, 123));
    addChild(detailBackground);

    buyButton = columnButton("buyvip_scene_buyvip_normal.png", "buyvip_scene_buyvip_select.png", 780);
    buyButton->addClickEventListener([this](cocos2d::Ref*) {
        // The false asks for the VIP terms as well as the SVIP ones.
        if (BuyVipDialog* dialog = BuyVipDialog::create(this, false)) dialog->show();
    });
    addChild(buyButton);
    addTierButtons();
    addStateLines();

    svipLayer = BuyVipDetailLayer::create(svipButton);
    vipLayer = BuyVipDetailLayer::create(vipButton);
    for (BuyVipDetailLayer* layer : {svipLayer, vipLayer}) {
        layer->setAnchorPoint(Vec2::ZERO);
        layer->setPosition(Vec2(511, 123));
        addChild(layer);
    }
    // Both layers lie at the same place, so only one may be visible. The super membership comes
    // first, matching the picture set above and the request below.
    vipLayer->setVisible(false);

    // Where the pages are not offered, onEnter leaves at once, so nothing is requested. The second
    // argument keeps the focus out of the privileges, as onEnter gives it to the buy button.
    if (!vip_page::pagesNotOffered()) loadPermissions(true, false);
    return true;
}

// The super membership and membership buttons of the left column: a click or
// the focus shows that tier's picture and privileges.
void BuyVipScene::addTierButtons() {
    svipButton = columnButton("buyvip_scene_svip_normal.png", "buyvip_scene_svip_select.png", 270);
    vipButton = columnButton("buyvip_scene_vip_normal.png", "buyvip_scene_vip_select.png", 93);
    for (bool svip : {true, false}) {
        cocos2d::ui::Button* button = svip ? svipButton : vipButton;
        // A click moves the focus on into the privileges, while merely focusing the button leaves
        // it there, so the user can go on along the column.
        button->addClickEventListener([this, svip](cocos2d::Ref*) { showTierOrLoad(svip, true); });
        button->onFocusChanged = [this, svip, button](Widget* lost, Widget* gained) {
            if (lost == button && gained && gained != button) {
                // Moving from one tier button to the other calls both handlers. The check makes
                // their order irrelevant: if the gaining button has already stored itself, the
                // losing one must not clear it.
                if (focusedTierButton == button) focusedTierButton = nullptr;
                return;
            }
            // A dialog over the page gives the focus back to the button that
            // held it (the waiting dialog of a failed request too): that is
            // no move and asks nothing again.
            if (gained != button || focusedTierButton == button) return;
            focusedTierButton = button;
            showTierOrLoad(svip, false);
        };
        addChild(button);
    }
}

// The tier's privileges, asked for the first time they are wanted.
void BuyVipScene::showTierOrLoad(bool svip, bool focusAfter) {
    setDetailPicture(svip ? kSvipDetailPicture : kVipDetailPicture);
    // An empty list means not loaded yet, so after a failed request the tier is asked for again
    // the next time it is wanted. The picture changes at once, without waiting for the answer.
    if ((svip ? svipModules : vipModules).empty()) {
        loadPermissions(svip, focusAfter);
    } else {
        showTier(svip, focusAfter);
    }
}

// The user's id and the two membership terms, kept up to date.
void BuyVipScene::addStateLines() {
    svipLine = stateLine(703);
    vipLine = stateLine(642);
    userIdLine = stateLine(763);
    addChild(svipLine);
    addChild(vipLine);
    addChild(userIdLine);
    userIdLabel = lineText(kLabelColour, Utils::getString("buy_vip_user_id_lab"));
    userIdValue = lineText(kDateColour, Utils::format("%d", MyUser::getAccountId()));
    userIdLine->pushBackElement(userIdLabel);
    userIdLine->pushBackElement(userIdValue);
    refreshVipState();
    // A term bought in the purchase dialog over this page shows at once.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { refreshVipState(); }),
        this);
}

void BuyVipScene::onEnter() {
    ZervaScene::onEnter();
    // Returns before the focus and the listener are set, so onExit finds no listener to remove.
    if (vip_page::pagesNotOffered()) {
        ToastManager::showKey("homepage_not_implement");
        cocos2d::Director::getInstance()->popScene();
        return;
    }
    FocusManager::setFocus(buyButton);
    // This listener is not tied to a node and would outlive the scene with a dangling pointer, so
    // onExit removes it. The null check keeps it from being added twice.
    if (!lobbyListener) {
        lobbyListener = getEventDispatcher()->addCustomEventListener(kLobbyEvent,
                                                                     [this](cocos2d::EventCustom*) { refreshVipState(); });
    }
    // The scene-graph listener is paused while the page is off the stage, so changes made
    // meanwhile are picked up here.
    refreshVipState();
}

void BuyVipScene::onExit() {
    ZervaScene::onExit();
    if (lobbyListener) {
        getEventDispatcher()->removeEventListener(lobbyListener);
        lobbyListener = nullptr;
    }
}

void BuyVipScene::setDetailPicture(const char* picture) {
    detailPicture = picture;
    // Taken before the load and put back after it, so a picture of another size does not change
    // the area.
    const Size size = detailBackground->getContentSize();
    detailBackground->loadTexture(picture);
    detailBackground->setContentSize(size);
}

void BuyVipScene::loadPermissions(bool svip, bool focusAfter) {
    ptc::GetVipPermissionBanelList::request request;
    request.set_m("VipPage");
    request.set_a("index");
    UserProfile* profile = UserProfile::getInstance();
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    // Type 2 asks for the super membership, 1 for the membership.
    request.set_type(svip ? 2 : 1);
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this, svip, focusAfter](int code, const std::string&, ptc::GetVipPermissionBanelList::response* answer) {
            // A failed call, a missing answer or a refusal in ret changes nothing on the page.
            if (code == 0 && answer && answer->ret() == 0) onPermissionsLoaded(svip, focusAfter, *answer);
        },
        kRequestErrorToast, this, this);
}

void BuyVipScene::onPermissionsLoaded(bool svip, bool focusAfter,
                                      const ptc::GetVipPermissionBanelList::response& answer) {
    // Replaced by each answer, whichever tier it was for; onBack reads the last one.
    popup = answer.popup();
    (svip ? svipModules : vipModules) = answer.content();
    (svip ? svipLayer : vipLayer)->setData(answer.content());
    backFocusTarget = svip ? svipButton : vipButton;
    showTier(svip, focusAfter);
}

void BuyVipScene::showTier(bool svip, bool focusAfter) {
    BuyVipDetailLayer* shown = svip ? svipLayer : vipLayer;
    BuyVipDetailLayer* hidden = svip ? vipLayer : svipLayer;
    hidden->setVisible(false);
    shown->setVisible(true);
    // Moved only after the layer is visible.
    if (focusAfter) shown->focusFirstItem();
}

void BuyVipScene::refreshVipState() {
    // The tuples carry the addresses of the members, so the loop can take the old elements out of
    // both lines. On the first call the pointers are null and nothing is removed. Without the
    // removal each refresh would append another label and date.
    for (auto [line, label, value] : {std::tuple{svipLine, &svipLabel, &svipValue},
                                      std::tuple{vipLine, &vipLabel, &vipValue}}) {
        if (*label) line->removeElement(*label);
        if (*value) line->removeElement(*value);
    }
    const bool svip = MyUser::isSvip();
    // A super member counts as a member too, so both lines then show a date.
    const bool vip = svip || MyUser::isVip();
    svipLabel = lineText(kLabelColour, Utils::format("%s%s", Utils::getString("svip_lab").c_str(), ":"));
    vipLabel = lineText(kLabelColour, Utils::format("%s%s", Utils::getString("vip_lab").c_str(), ":"));
    svipValue = stateValue(svip, MyUser::getSvipValidTime());
    vipValue = stateValue(vip, MyUser::getVipValidTime());
    svipLine->pushBackElement(svipLabel);
    svipLine->pushBackElement(svipValue);
    vipLine->pushBackElement(vipLabel);
    vipLine->pushBackElement(vipValue);
}

bool BuyVipScene::returnToColumn() {
    Widget* focused = FocusManager::getFocusedWidget();
    // Only a focus lying right of the column's limit is handled; with no focus or one in the
    // column the answer is false.
    if (!focused || NodeUtils::getWorldFrame(focused).left <= kRightAreaLeft) return false;
    // In the banners: back to the tier loaded last, not off the page.
    if (backFocusTarget) FocusManager::setFocus(backFocusTarget);
    return true;
}

void BuyVipScene::onBack() {
    // For a user without the super membership, an enabled popup takes the place of leaving: the
    // advert opens and the scene is not popped here.
    if (!MyUser::isSvip() && popup.enable() == 1) {
        if (ShowZervaAdDialog* advert = ShowZervaAdDialog::create(popup)) advert->show();
        return;
    }
    cocos2d::Director::getInstance()->popScene();
}
