#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/records/account.h"
#include "api/records/commerce.h"
#include "api/records/messages.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"

namespace cocos2d {
class EventCustom;
}

struct RelationTabs;

// The friend picker: three tabs of the user's friends, follows and fans.
// Picking one either sends him an invitation into the running game's room
// (with its password once the lobby told it) or starts a gift: the service
// is asked whether the friend may receive it ("try"), and only then the
// dialog on which the user confirms and pays opens.
class FriendListDialog : public Dialog {
public:
    static constexpr int kChatAssistantId = 10000;

    // singleItem false: the charge points of a game's play time (the
    // buy-game dialog and scene, the package dialog); true: one fixed
    // charge point (the save market). parent null: the running scene; the
    // caller shows it.
    static FriendListDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                    bool singleItem);
    // `invite`: the friends are offered for an invitation into the running
    // game's room that `message` describes.
    static FriendListDialog* create(cocos2d::Node* parent, bool invite, ptc::chat_message_entity message);
    // The gift of a VIP membership: the SVIP terms and the VIP terms the
    // friend may be given.
    static FriendListDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svipList,
                                    std::vector<ptc::chargepoint_entity> vipList);

    ~FriendListDialog() override;
    bool init() override;

    void onFriendPicked(ptc::userinfo picked);
    void startGift(const ptc::userinfo& picked);

    const std::vector<ptc::chargepoint_entity>& getChargepoints() const { return chargepoints; }
    bool isSingleItem() const { return singleItem; }
    bool isInvite() const { return invite; }
    const ptc::chat_message_entity& getMessage() const { return message; }
    bool isVipGift() const { return vipGift; }
    const std::vector<ptc::chargepoint_entity>& getVipChargepoints() const { return vipChargepoints; }
    const ptc::chat_message_entity& getSentInvitation() const { return sentInvitation; }
    RelationTabs* getTabs() const { return tabs.get(); }

private:
    friend struct ::CreateNodeAccess;
    FriendListDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, bool single)
        : Dialog(parent), chargepoints(std::move(points)), singleItem(single) {}
    FriendListDialog(cocos2d::Node* parent, bool inviting, ptc::chat_message_entity invitation)
        : Dialog(parent), invite(inviting), message(std::move(invitation)) {}
    FriendListDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svip,
                     std::vector<ptc::chargepoint_entity> vip)
        : Dialog(parent), chargepoints(svip), vipGift(true), vipChargepoints(std::move(vip)),
          firstVipList(std::move(svip)) {}

    void sendInvitation(const ptc::userinfo& picked, Dialog* confirmation);
    void onSendStatus(cocos2d::EventCustom* event);
    void onLobbyEvent(cocos2d::EventCustom* event);
    void onGiftAnswer(const ptc::userinfo& picked);

    std::vector<ptc::chargepoint_entity> chargepoints;
    bool vipGift = false;
    // The VIP dialog's second list and a copy of its first, handed back.
    std::vector<ptc::chargepoint_entity> vipChargepoints;
    std::vector<ptc::chargepoint_entity> firstVipList;
    bool singleItem = false;
    bool invite = false;
    ptc::chat_message_entity message;
    ptc::chat_message_entity sentInvitation;
    std::string pendingTimeFlag;
    std::shared_ptr<RelationTabs> tabs;
};
