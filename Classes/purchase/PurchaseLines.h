// The two lines that the play-time dialogs show under and over their tiles:
// the user's balance in one currency, and the SVIP mark with the purchase
// ratio that the sign-in answer gave; and the gift button they share.
#pragma once

#include "ui/WidgetsForward.h"

namespace PurchaseLines {

// Rich-text tags of the lines' elements.
constexpr int kTagText = 1;
constexpr int kTagAmount = 2;
constexpr int kTagImage = 6;

// "blance_lab", the gold (or coin) balance printed with `amountFormat`
// (one %d) and the currency's icon; anchored at its bottom middle at
// (573.5, bottom) of a 1147-wide panel.
cocos2d::ui::RichText* balanceLine(bool gold, const char* amountFormat, float bottom);
// The SVIP icon and the ratio text, at (573.5, 64); the icon alone before
// any sign-in answer carried a ratio.
cocos2d::ui::RichText* svipLine();
// The "gift_to_friend_lab" button of the pages and dialogs that sell a gift:
// its picture is a bare plate, the words are its title.
cocos2d::ui::Button* giftButton();

}  // namespace PurchaseLines
