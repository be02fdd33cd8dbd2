// The last step of a gift of play time: the friend is chosen, and the user
// picks which charge point to give. It shows for whom the gift is, the gold
// balance and the charge points payable in gold; a card hands its charge
// point to the callback and closes the dialog. It sends nothing itself.
#pragma once

#include <functional>
#include <vector>

#include "api/records/account.h"
#include "api/records/commerce.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyGameToFriendDialog : public Dialog {
public:
    using Callback = std::function<void(ptc::chargepoint_entity, bool)>;

    static constexpr float kWidth = 1147;
    static constexpr float kHeight = 786;

    // parent null: the running scene. The creator sets the callback, then
    // shows the dialog.
    static BuyGameToFriendDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                         ptc::userinfo receiver);
    ~BuyGameToFriendDialog() override;
    bool init() override;
    void onEnter() override;

    void setCallback(Callback onChosen) { callback = std::move(onChosen); }

    cocos2d::ui::ListView* getCardRow() const { return cardRow; }
    cocos2d::ui::Text* getReceiverLine() const { return receiverLine; }

private:
    friend struct CreateNodeAccess;
    BuyGameToFriendDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, ptc::userinfo user)
        : Dialog(parent), receiver(std::move(user)), chargepoints(std::move(points)) {}

    void choose(const ptc::chargepoint_entity& gift);

    Callback callback;
    ptc::userinfo receiver;
    std::vector<ptc::chargepoint_entity> chargepoints;
    cocos2d::ui::ListView* cardRow = nullptr;
    cocos2d::ui::Text* receiverLine = nullptr;
    bool chosen = false;
};
