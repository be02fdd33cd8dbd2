// The base of the purchase dialogs' charge-point cards: the record a card
// shows, its background and separator line, and its two looks, enlarged
// with a green frame while pressed or focused.
#pragma once

#include "api/records/commerce.h"
#include "purchase/ChargePointCardLook.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class ChargePointCard : public cocos2d::ui::Layout {
public:
    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }

    void setSelectStyle();
    void setNormalStyle();

protected:
    // The look's sizes live as long as the program; separatorFollowsLook:
    // the separator's picture changes with the look.
    ChargePointCard(const ChargePointCardLook::Sizes& look, bool separatorFollowsLook)
        : look(look), separatorFollowsLook(separatorFollowsLook) {}

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    ptc::chargepoint_entity chargepoint;
    cocos2d::ui::Scale9Sprite* background = nullptr;
    cocos2d::ui::ImageView* separator = nullptr;

private:
    const ChargePointCardLook::Sizes& look;
    const bool separatorFollowsLook;
};
