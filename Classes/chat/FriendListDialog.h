// Placeholder: the friend picker of a gift; keeps what it was opened with and shows an empty dialog until the friends pages build it.
#pragma once

#include <vector>

#include "api/records/commerce.h"
#include "ui/Dialog.h"

class FriendListDialog : public Dialog {
public:
    // singleItem false: the charge points of a game's play time (the
    // buy-game dialog and scene, the package dialog). parent null: the
    // running scene; the caller shows it.
    static FriendListDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                    bool singleItem);

    const std::vector<ptc::chargepoint_entity>& getChargepoints() const { return chargepoints; }
    bool isSingleItem() const { return singleItem; }

private:
    FriendListDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, bool single)
        : Dialog(parent), chargepoints(std::move(points)), singleItem(single) {}

    std::vector<ptc::chargepoint_entity> chargepoints;
    bool singleItem = false;
};
