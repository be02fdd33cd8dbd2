/*
 * Lets the user pick a friend, either to give him a purchase or to invite him to a game. `invite`
 * separates the two ways from the title onwards: a gift first asks the server and opens the
 * matching gift step on a good answer, while an invitation first asks the user to confirm.
 * `message` is the template for invitations; init marks it, the lobby's answer adds the room
 * password, and sendInvitation works on a copy. A sent invitation is followed by its time flag
 * until its status arrives.
 */
#include "chat/FriendListDialog.h"

#include <new>

#include "api/catalogue/ChargepointPurchase.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatHooks.h"
#include "chat/ChatMessageDialog.h"
#include "chat/InvitationText.h"
#include "chat/RelationTabs.h"
#include "core/ChatSend.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "recharge/PurchaseHelper.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DetailWidgets.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kBackKeyB = 1005;


} // namespace

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                           bool singleItem) {
    return createNode<FriendListDialog>(parent, std::move(chargepoints), singleItem);
}

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, bool invite, ptc::chat_message_entity message) {
    return createNode<FriendListDialog>(parent, invite, std::move(message));
}

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svipList,
                                           std::vector<ptc::chargepoint_entity> vipList) {
    return createNode<FriendListDialog>(parent, std::move(svipList), std::move(vipList));
}

FriendListDialog::~FriendListDialog() = default;

bool FriendListDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kBackKeyB});
    // Set on the template, so that each copy sendInvitation makes carries the mark.
    if (invite) message.set_isInvite(1);

    auto* content = cocos2d::ui::Layout::create();
    content->ignoreContentAdaptWithSize(false);
    content->setContentSize(Size(1483, 934));
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    content->setPosition(Vec2(741.5f, 467));
    content->addChild(detail_widgets::sheetPanel("dialog_content_background.png", Size(1483, 934), Vec2::ZERO, Vec2::ZERO));
    auto* inner = cocos2d::ui::Layout::create();
    inner->ignoreContentAdaptWithSize(false);
    // The content less a margin of 24 on each side: 1483 - 48 = 1435 and 934 - 48 = 886.
    inner->setContentSize(Size(1435, 886));
    inner->setAnchorPoint(Vec2::ZERO);
    inner->setPosition(Vec2(24, 24));
    content->addChild(inner);
    inner->addChild(detail_widgets::sheetPanel("dialog_title_background.png", Size(1435, 77), Vec2::ZERO, Vec2(0, 807)));
    auto* title = cocos2d::ui::Text::create(
        Utils::getString(invite ? "game_menu_room_invite_chat" : "friend_list_gift_dialog_title"), "", 36);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(1435, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(0, 807));
    inner->addChild(title);
    setContent(content);

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("GLS_EventCuscomName",
                                             [this](cocos2d::EventCustom* e) { onLobbyEvent(e); }),
        this);
    // Asked after the listener is in place, since the answer comes back through onLobbyEvent.
    // Without a room there is nothing to ask, and the message keeps the password it came with.
    if (message.room_id() > 0) GLS::getInstance()->queryRoomInfo(message.room_id());

    auto* area = cocos2d::ui::Layout::create();
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(Size(1435, 886));
    area->setAnchorPoint(Vec2(0.5f, 0.5f));
    area->setPosition(Vec2(717.5f, 443));
    inner->addChild(area);
    // The lists are 1256 x 730 and stand on the middle of the bottom edge, 717.5 being half of
    // 1435. Their top at 730 leaves 77 free below the title bar, which starts at 807.
    const RelationTabs::Layout look{{233, 558, 883}, 730, Size(1256, 730), Vec2(0.5f, 0), Vec2(717.5f, 0)};
    tabs = RelationTabs::build(
        area, look, [this](ptc::userinfo picked) { onFriendPicked(std::move(picked)); }, this);

    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_send_msg_status",
                                             [this](cocos2d::EventCustom* e) { onSendStatus(e); }),
        this);
    return true;
}

void FriendListDialog::onFriendPicked(ptc::userinfo picked) {
    // A tap on the chat assistant does nothing, in either mode.
    if (picked.id() == kChatAssistantId) return;
    if (!invite) {
        startGift(picked);
        return;
    }
    DialogMessage* question = DialogMessage::create(nullptr);
    // Without a question there is no way to confirm, so nothing is sent.
    if (!question) return;
    question->setMessage(Utils::formatLocalized("chat_invite_friend_to_game_tips", picked.nickname().c_str(),
                                                message.short_game_name().c_str()));
    question->addButton(Utils::getString("common_cancel"), [question](cocos2d::Ref*) { dismissLater(question); },
                        false);
    // The question stands over the picker: the picker outlives it.
    question->addButton(
        Utils::getString("common_sure"), [this, question, picked](cocos2d::Ref*) { sendInvitation(picked, question); },
        true);
    question->show();
}

// Runs once the user has confirmed. Both refusals return before a record is built and leave the
// question open; after sending, the question is dismissed while the picker stays, so another
// friend can be invited.
void FriendListDialog::sendInvitation(const ptc::userinfo& picked, Dialog* confirmation) {
    if (MyUser::getForbiddenSpeak() == 1) {
        ChatMessageDialog::showChatBanTip();
        return;
    }
    // The index operator adds a default entry for an account the map does not know, and that entry
    // is then what gets tested.
    if (ChatMessageDialog::friendOnlineStatus[picked.id()].relation == 2) {
        ToastManager::showKey("chat_msg_cannot_send");
        return;
    }
    // A copy, so the receiver and text of one invitation do not end up in the template used for
    // the next.
    ptc::chat_message_entity record = message;
    record.set_from(MyUser::getAccountId());
    record.set_to(picked.id());
    record.set_type("Text");
    // Comes last because the text is made from the record, which by now has its sender, receiver
    // and type.
    record.set_text(chat_invitation::textOf(record));
    // What goes out is the record as built: the local copy alone carries
    // the time and the sending state. The result files the invitation in
    // the conversation, sent or failed (red, for a tap in the chat), and
    // says it went, or that it did not, even when the picker has closed
    // by then.
    const ChatSend::Sent sent = ChatSend::fromPage(record, picked, [](const ptc::chat_message_entity&,
                                                                       const ImSystem::SendOutcome& outcome) {
        if (outcome.code == 0) ToastManager::showKey("chat_message_invite_send_success_tips");
    });
    sentInvitation = sent.line;
    // One flag is kept, so a second invitation replaces the first and the status of the earlier
    // one is no longer followed here.
    pendingTimeFlag = sent.timeFlag;
    dismissLater(confirmation);
}

void FriendListDialog::onSendStatus(cocos2d::EventCustom* event) {
    // The event reuses the friend status type: `online` holds the send status here, and `timeFlag`
    // tells which message it belongs to.
    auto* result = static_cast<FriendOnlineStatus*>(event->getUserData());
    // An empty pending flag means nothing is being followed; without that test a result with an
    // empty flag would match it.
    if (!result || pendingTimeFlag.empty() || result->timeFlag != pendingTimeFlag) return;
    sentInvitation.set_send_status(result->online);
    // Followed once: a later status of the same flag changes nothing.
    pendingTimeFlag.clear();
}

void FriendListDialog::onLobbyEvent(cocos2d::EventCustom* event) {
    auto* lobby = static_cast<GLSEventData*>(event->getUserData());
    // One event name serves different lobby messages, so the code must be checked before the data
    // is cast to room info.
    if (!lobby || lobby->code != Tarnix::GlsEvent_RoomInfo || !lobby->data) return;
    const auto& info = *static_cast<const Tarnix::GlsRoomInfo*>(lobby->data);
    // Answers about other rooms and failed queries are ignored. The password goes into the
    // template, so an invitation already sent does not change.
    if (info.result == 0 && info.roomId == message.room_id()) message.set_roompwd(info.password);
}

void FriendListDialog::startGift(const ptc::userinfo& picked) {
    // Also guards the single gift in onGiftAnswer, which takes the first entry of this list.
    if (chargepoints.empty()) return;
    const ptc::purchase_chargepoint::request request =
        ptc::ChargepointPurchase::forFriendTrial(chargepoints, picked.id());
    requestWithWaiting(
        request,
        [this, picked](int code, const std::string&, ptc::purchase_chargepoint::response* response) {
            // The request must have gone through, brought a response and been accepted by the
            // server. Otherwise no gift step opens and the picker stays for another choice.
            if (code == 0 && response && response->ret() == 0) onGiftAnswer(picked);
        },
        kRequestErrorToast, nullptr, this);
}

// Chooses the gift step: membership first, then the single item, else the choice among several
// games. Where the needed hook is not set nothing opens, but the picker still closes.
void FriendListDialog::onGiftAnswer(const ptc::userinfo& picked) {
    const ChatHooks& hooks = chatHooks();
    if (vipGift) {
        if (hooks.showVipGift) {
            // The callback captures nothing and gets the receiver as an argument, so it does not
            // depend on this dialog, which is dismissed below.
            hooks.showVipGift(firstVipList, vipChargepoints, picked, [](ptc::chargepoint_entity point, ptc::userinfo receiver) {
                PurchaseHelper::giftChargepoint(std::move(point), std::move(receiver));
            });
        }
    } else if (singleItem) {
        ptc::chargepoint_entity point = chargepoints.front();
        // -1 stands for no separate chargepoint id, and the record's own id takes its place: with
        // id 52 and chargepoint id -1, 52 is used. `point` is a copy, so the list stays unchanged.
        if (point.chargepoint_id() == -1) point.set_chargepoint_id(point.id());
        PurchaseHelper::giftChargepoint(point, picked);
    } else if (hooks.showGameGift) {
        // Here the callback receives the chosen item alone, so it carries its own copy of the
        // friend.
        hooks.showGameGift(chargepoints, picked, [picked](ptc::chargepoint_entity point) {
            PurchaseHelper::giftChargepoint(std::move(point), picked);
        });
    }
    // Comes last, after the lists held by the dialog have been handed on.
    dismissLater(this);
}
