/*
 * Lays out a fixed row of four normal-sized ninja cards and hands each given ninja to the card at
 * its place.
 */
#include "ninja/NinjaListHorItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "ninja/NinjaListItemLayout.h"

NinjaListHorItemLayout* NinjaListHorItemLayout::create() {
    return createNode<NinjaListHorItemLayout>();
}

bool NinjaListHorItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(1030, 353));
    for (int i = 0; i < kCards; ++i) {
        NinjaListItemLayout* card = NinjaListItemLayout::create(false, true);
        card->setTag(i + 1);
        card->setAnchorPoint(cocos2d::Vec2::ZERO);
        // The lefts come to 15, 265, 515 and 765; a card is 250 wide, so the last ends at 1015,
        // within the 1030.
        card->setPosition(cocos2d::Vec2(15 + kPitch * i, 0));
        card->setVisible(false);
        addChild(card);
    }
    return true;
}

void NinjaListHorItemLayout::setNinjas(std::vector<ptc::ninja_entity> ninjas) {
    // Entries after the fourth are dropped.
    for (size_t i = 0; i < ninjas.size() && i < static_cast<size_t>(kCards); ++i) {
        NinjaListItemLayout* card = cardAt(static_cast<int>(i) + 1);
        card->setVisible(true);
        card->setNinja(std::move(ninjas[i]), -1);
    }
}

NinjaListItemLayout* NinjaListHorItemLayout::cardAt(int tag) const {
    return dynamic_cast<NinjaListItemLayout*>(getChildByTag(tag));
}
