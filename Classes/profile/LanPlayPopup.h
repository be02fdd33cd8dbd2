#pragma once

#include <string>

#include "api/records/calls_orders.h"
#include "api/records/calls_social.h"
#include "api/records/commerce.h"
#include "api/records/messages.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class DialogMessage;

// The pop-up that slides into a row of the multi-player invitation list:
// look at the player's profile, or invite him into a multi-player game of
// the list's game. The invitation is a chat text; when the list says that it
// cannot go out directly, the invite button offers to buy a save for the
// invitee at the list's price point instead. The pop-up closes after either
// action, on up, down, Escape or B, and on a touch outside it.
class LanPlayPopup : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 849;
    static constexpr float kHeight = 118;
    static constexpr int kLookAtInfoTag = 1;
    static constexpr int kInviteTag = 2;
    static constexpr int kBalanceTooLow = -108;

    static LanPlayPopup* create(ptc::lan_game_account_entity account, std::string shortGameName, int isOnline,
                                ptc::chargepoint_entity pricePoint);

    ~LanPlayPopup() override;
    bool init() override;
    void onEnter() override;

    void lookAtInfo();
    void inviteToMultiPlayerGame();
    // The buy-save box outlives the pop-up, which has closed by the time the
    // user answers it: these work from copies and the box alone.
    static void buySaveForInvitee(ptc::chargepoint_entity pricePoint, DialogMessage* box);
    static void onBuySaveResult(int code, bool success, std::string message,
                                ptc::purchase_chargepoint::response response, DialogMessage* box);

    // The invitation as it goes out: from, to, text, type and timestamp.
    ptc::chat_message_entity invitation() const;

    cocos2d::ui::Button* getInviteButton() const { return inviteButton; }
    cocos2d::ui::Button* getLookAtInfoButton() const { return lookAtInfoButton; }

private:
    friend struct CreateNodeAccess;
    LanPlayPopup(ptc::lan_game_account_entity player, std::string gameName, int online, ptc::chargepoint_entity point)
        : account(std::move(player)),
          shortGameName(std::move(gameName)),
          isOnline(online),
          pricePoint(std::move(point)) {}

    void close();
    void offerSave();
    bool contains(const cocos2d::Vec2& point);

    ptc::lan_game_account_entity account;
    std::string shortGameName;
    int isOnline;
    ptc::chargepoint_entity pricePoint;
    bool closing = false;
    cocos2d::ui::Button* inviteButton = nullptr;
    cocos2d::ui::Button* lookAtInfoButton = nullptr;
};
