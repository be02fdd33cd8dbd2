// The two looks that every charge-point card of the purchase dialogs
// shares: plain, and enlarged with a green frame while pressed or focused.
// The cards differ only in their sizes and in whether the separator line
// changes with the look.
#pragma once

#include <string>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

namespace ChargePointCardLook {

struct Sizes {
    cocos2d::Size normal;    // the plain background
    cocos2d::Size selected;  // the framed background
    float scaleX;            // what the framed background grows to
    float scaleY;
};

// The background of a new card: the plain frame at its plain size.
cocos2d::ui::Scale9Sprite* makeBackground(const Sizes& sizes);

// The grey 50 x 2 line drawn through an undiscounted price, and the card's
// separator line of the given size; both anchored and placed as given.
cocos2d::ui::Layout* makeStrikeLine(const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);
cocos2d::ui::ImageView* makeSeparator(const cocos2d::Size& size, const cocos2d::Vec2& position);

// Each step is skipped while its widget does not exist yet (the press-state
// handlers run while the layout initialises). A null separator keeps its
// picture.
void select(cocos2d::Node* card, cocos2d::ui::Scale9Sprite* background, cocos2d::ui::ImageView* separator,
            const Sizes& sizes);
void unselect(cocos2d::Node* card, cocos2d::ui::Scale9Sprite* background, cocos2d::ui::ImageView* separator,
              const Sizes& sizes);

// A card's title, made smaller where it would not stand inside the card's
// plain plate (`plateWidth`) with a little room at both ends: the service
// names its charge points, and a long name would run past the plate's edges
// and be cut at both.
void setTitle(cocos2d::ui::Text* title, const std::string& text, float plateWidth);

// The term a card shows for a duration in seconds: a month, a week and a
// day have texts of their own, a term under a day its hours or minutes, no
// term (0 or less) "for good", any other length its whole days.
std::string termText(int seconds);

}  // namespace ChargePointCardLook
