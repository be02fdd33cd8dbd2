/*
 * Builds a two-button pop-up over a list row and carries out the button pressed. Both actions end
 * in close, which hands the focus back to the parent row and takes the pop-up out of the tree. The
 * invite button either sends a chat message or opens a box offering a purchase, depending on
 * isOnline. What happens after that runs in static functions and callbacks that do not use the
 * pop-up, since it has been closed by then.
 */
#include "profile/LanPlayPopup.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCRefPtr.h"
#include "base/CCTouch.h"
#include "core/ChatSend.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "profile/ProfileHooks.h"
#include "recharge/RechargeHooks.h"
#include "profile/UserProfileScene.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/PopupKeys.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

// Anchored at the middle of its right edge, so rightX is where the button ends. With a width of
// 304, the invite button at 520 spans 216 to 520 and the look button at 840 spans 536 to 840,
// which leaves a gap of 16 between them.
Button* actionButton(const char* titleKey, int tag, float rightX) {
    Button* button = Button::create("seachscene_hotsearch_normal.png", "seachscene_hotsearch_press.png", "",
                                    Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    // Without this the widget would take its size from the picture or title, and the content size
    // set next would not hold.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(304, 128));
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setTag(tag);
    button->setAnchorPoint(Vec2(1, 0.5f));
    button->setPosition(Vec2(rightX, LanPlayPopup::kHeight / 2));
    return button;
}

cocos2d::Node* runningScene() { return cocos2d::Director::getInstance()->getRunningScene(); }

}  // namespace

LanPlayPopup* LanPlayPopup::create(ptc::lan_game_account_entity account, std::string shortGameName, int isOnline,
                                   ptc::chargepoint_entity pricePoint) {
    return createNode<LanPlayPopup>(std::move(account), std::move(shortGameName), isOnline, std::move(pricePoint));
}

LanPlayPopup::~LanPlayPopup() = default;

bool LanPlayPopup::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Vec2::ZERO);
    setBackGroundImage("speed_operator_background.png", Widget::TextureResType::PLIST);

    inviteButton = actionButton("gameinfo_invite_join_muilt_game_lab", kInviteTag, 520);
    inviteButton->addClickEventListener([this](cocos2d::Ref*) { inviteToMultiPlayerGame(); });
    addChild(inviteButton);
    lookAtInfoButton = actionButton("gameinfo_look_info_lab", kLookAtInfoTag, 840);
    lookAtInfoButton->addClickEventListener([this](cocos2d::Ref*) { lookAtInfo(); });
    addChild(lookAtInfoButton);
    // The focus links are set only after both buttons exist, since each one points at the other.
    inviteButton->setRightFocusWidget(lookAtInfoButton);
    inviteButton->setLeftFocusWidget(Widget::INVALIDP);
    lookAtInfoButton->setLeftFocusWidget(inviteButton);
    lookAtInfoButton->setRightFocusWidget(Widget::INVALIDP);

    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    // The touch has to be claimed here, inside or outside the frame, because onTouchEnded is
    // delivered only to a listener whose onTouchBegan returned true.
    touch->onTouchBegan = [](cocos2d::Touch*, cocos2d::Event*) { return true; };
    touch->onTouchEnded = [this](cocos2d::Touch* ended, cocos2d::Event* event) {
        if (contains(ended->getLocation())) {
            // A touch that ends inside the pop-up goes no further to listeners behind it.
            event->stopPropagation();
        } else {
            close();
        }
    };
    // Scene graph priority ties the listener to this node, so it goes away with the pop-up and the
    // captured pointer is not used after that.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    popup_keys::closeOnKeys(this, [this] { close(); });
    return true;
}

void LanPlayPopup::onEnter() {
    Layout::onEnter();
    // The look button gets the focus on every entry. It is found by its tag, so init must have
    // added it under kLookAtInfoTag.
    FocusManager::setFocus(static_cast<Widget*>(getChildByTag(kLookAtInfoTag)));
}

bool LanPlayPopup::contains(const Vec2& point) {
    // Strictly inside: a touch on the frame line itself closes the pop-up.
    const WorldFrame frame = NodeUtils::getWorldFrame(this);
    return point.x > frame.left && point.x < frame.right && point.y > frame.bottom && point.y < frame.top;
}

// Several paths can ask for closing, such as a key, an outside touch or a finished action, and the
// flag lets only the first one through. The focus moves to the row before the pop-up, which holds
// the focused button, is removed.
void LanPlayPopup::close() {
    if (closing) return;
    auto* row = dynamic_cast<Widget*>(getParent());
    // Without a widget as parent there is no row to take the focus, so the pop-up stays. The flag
    // is still false at this point, and a later call can close it.
    if (!row) return;
    closing = true;
    FocusManager::setFocus(row);
    // Closed from one of its own buttons: the pop-up and that button live
    // until the end of the frame, when the button's handler has returned.
    retain();
    removeFromParent();
    autorelease();
}

// The pop-up closes even when no profile scene could be created.
void LanPlayPopup::lookAtInfo() {
    if (UserProfileScene* profile = UserProfileScene::create(account.id())) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
    close();
}

// Built afresh from the stored account and game name on each call, with the time of that call as
// its timestamp.
ptc::chat_message_entity LanPlayPopup::invitation() const {
    ptc::chat_message_entity message;
    message.set_from(MyUser::getAccountId());
    message.set_to(account.id());
    message.set_text(Utils::formatLocalized("gameinfo_invite_lan_tips", shortGameName.c_str()));
    message.set_type("Text");
    message.set_timestamp(Utils::getTime());
    return message;
}

void LanPlayPopup::inviteToMultiPlayerGame() {
    // Only the value 1 sends the invitation; 0 or any other number leads to the purchase offer.
    if (isOnline == 1) {
        // Said when the service took it (the pop-up is gone by then); one
        // that did not go is kept in the conversation, and said so.
        ptc::userinfo invitee;
        invitee.set_id(account.id());
        invitee.set_nickname(account.nickname());
        invitee.set_avatar(account.avatar());
        // The callback captures nothing, so it can run after the pop-up has been destroyed.
        ChatSend::fromPage(invitation(), invitee,
                           [](const ptc::chat_message_entity&, const ImSystem::SendOutcome& outcome) {
                               if (outcome.code == 0) ToastManager::showKey("gameinfo_send_invite_tips");
                           });
    } else {
        offerSave();
    }
    close();
}

void LanPlayPopup::offerSave() {
    // The box is given the running scene rather than this pop-up, which closes as soon as
    // offerSave returns.
    DialogMessage* box = DialogMessage::create(runningScene());
    if (!box) return;
    box->setMessage(Utils::formatLocalized("gameinfo_invite_buy_save_tips", pricePoint.name().c_str(), pricePoint.gold()));
    box->addButton(Utils::getString("common_cancel"), false);
    // A local copy for the button's handler; naming the member in the lambda would capture the
    // pop-up itself, which is gone when the user presses buy.
    const ptc::chargepoint_entity point = pricePoint;
    box->addButton(
        Utils::getString("gameinfo_buy_lab"), [point, box](cocos2d::Ref*) { buySaveForInvitee(point, box); }, true);
    box->show();
}

void LanPlayPopup::buySaveForInvitee(ptc::chargepoint_entity pricePoint, DialogMessage* box) {
    // The box stays open until the answer; the reference keeps it alive
    // for the callback however it was closed meanwhile.
    cocos2d::RefPtr<DialogMessage> heldBox(box);
    const auto& purchase = rechargeHooks().purchaseChargepoint;
    // With no purchase hook set the function ends here: onBuySaveResult is not called and the box
    // is not dismissed by this code.
    if (!purchase) return;
    purchase(
        std::move(pricePoint), runningScene(), false,
        [heldBox](int code, bool success, std::string message, ptc::purchase_chargepoint::response response) {
            onBuySaveResult(code, success, std::move(message), std::move(response), heldBox.get());
        });
}

// The box is dismissed whatever the answer. A failure with code -108 also brings up the recharge
// prompt first, if that hook is set; a failure with another code shows nothing extra here.
void LanPlayPopup::onBuySaveResult(int code, bool success, std::string, ptc::purchase_chargepoint::response,
                                   DialogMessage* box) {
    if (!success && code == kBalanceTooLow && profileHooks().showRechargePrompt) profileHooks().showRechargePrompt();
    dismissLater(box);
}
