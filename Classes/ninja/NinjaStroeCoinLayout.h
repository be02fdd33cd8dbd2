// The store's one-line price: an amount and its currency's icon, "gold /
// coins" when an offer takes either, and for a one-currency offer its full
// price struck through in front. The line is as wide as what it shows, so a
// centred price stays centred.
#pragma once

#include "ui/UILayout.h"

class NinjaStroeCoinLayout : public cocos2d::ui::Layout {
public:
    // Child tags, left to right.
    enum Piece : int {
        kOriginLabel = 10,
        kOriginAmount = 11,
        kGoldAmount = 1,
        kGoldIcon = 2,
        kSlash = 3,
        kCoinAmount = 4,
        kCoinIcon = 5,
    };
    // The strike line's tag inside the full price.
    static constexpr int kStrikeTag = 1;

    static NinjaStroeCoinLayout* create();
    bool init() override;

    // Amounts below 1 are none (callers pass -1). With neither amount the
    // line only hides itself.
    void setPrice(int coin, int gold, int originCoin, int originGold);

protected:
    friend struct CreateNodeAccess;
    NinjaStroeCoinLayout() = default;
};
