/*
 * Passes a card's press states on to the shared look functions; a disabled card gets the normal
 * look too.
 */
#include "purchase/ChargePointCard.h"

void ChargePointCard::setSelectStyle() {
    // A null separator makes the look leave the line's picture alone.
    ChargePointCardLook::select(this, background, separatorFollowsLook ? separator : nullptr, look);
}

void ChargePointCard::setNormalStyle() {
    ChargePointCardLook::unselect(this, background, separatorFollowsLook ? separator : nullptr, look);
}

void ChargePointCard::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    setNormalStyle();
}

void ChargePointCard::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    setSelectStyle();
}

void ChargePointCard::onPressStateChangedToDisabled() {
    Layout::onPressStateChangedToDisabled();
    setNormalStyle();
}
