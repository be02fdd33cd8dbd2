// Placeholder: the friend picker of a gift or of a room invitation; keeps what it was opened with and shows an empty dialog until the friends pages build it.
#pragma once

#include <vector>

#include "api/records/commerce.h"
#include "api/records/messages.h"
#include "ui/Dialog.h"

class FriendListDialog : public Dialog {
public:
    // singleItem false: the charge points of a game's play time (the
    // buy-game dialog and scene, the package dialog). parent null: the
    // running scene; the caller shows it.
    static FriendListDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                    bool singleItem);
    // `invite`: the friends are offered for an invitation into the running
    // game's room that `message` describes.
    static FriendListDialog* create(cocos2d::Node* parent, bool invite, ptc::chat_message_entity message);
    // The gift of a VIP membership: the SVIP terms and the VIP terms the
    // friend may be given.
    static FriendListDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svipList,
                                    std::vector<ptc::chargepoint_entity> vipList);

    const std::vector<ptc::chargepoint_entity>& getChargepoints() const { return chargepoints; }
    bool isSingleItem() const { return singleItem; }
    bool isInvite() const { return invite; }
    const ptc::chat_message_entity& getMessage() const { return message; }
    bool isVipGift() const { return vipGift; }
    const std::vector<ptc::chargepoint_entity>& getVipChargepoints() const { return vipChargepoints; }

private:
    FriendListDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, bool single)
        : Dialog(parent), chargepoints(std::move(points)), singleItem(single) {}
    FriendListDialog(cocos2d::Node* parent, bool inviting, ptc::chat_message_entity invitation)
        : Dialog(parent), invite(inviting), message(std::move(invitation)) {}

    FriendListDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svip,
                     std::vector<ptc::chargepoint_entity> vip)
        : Dialog(parent), chargepoints(std::move(svip)), vipGift(true), vipChargepoints(std::move(vip)) {}

    std::vector<ptc::chargepoint_entity> chargepoints;
    bool vipGift = false;
    std::vector<ptc::chargepoint_entity> vipChargepoints;
    bool singleItem = false;
    bool invite = false;
    ptc::chat_message_entity message;
};
