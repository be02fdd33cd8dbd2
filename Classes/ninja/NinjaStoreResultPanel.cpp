/*
 * Builds the result panel's node tree and starts its opening. A clipping window grows from zero
 * width while two rollers move outward for the same second, and a size action keeps the background
 * centred in the window, so the cards are uncovered from the middle. Button clicks run through a
 * ResultChoices held by pointer, which must live as long as the buttons do. A scroll's prize is
 * first turned into the record a draw gives, so both kinds of result share this path.
 */
#include "ninja/NinjaStoreResultPanel.h"

#include <new>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ninja/NinjaStorePrizeCards.h"
#include "ninja/NinjaStoreTurnButton.h"
#include "ui/Dialog.h"
#include "ui/DismissLater.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The middle of the 1200 x 740 content.
const Vec2 kCentre(600, 370);
// In the background's coordinates, unlike kCentre. Its x is that of the middle column of small
// cards: 187 + 2 * 191 = 569.
const Vec2 kBigCardPlace(569, 412);

cocos2d::ui::ImageView* picture(const char* file, const Vec2& anchor, const Vec2& place) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->setAnchorPoint(anchor);
    image->setPosition(place);
    return image;
}

// Both rollers use one picture. The shade hangs off its left edge, and flipping a widget mirrors
// its children too, so the shade lies on the inner side of either roller.
cocos2d::ui::ImageView* roller(bool mirrored) {
    cocos2d::ui::ImageView* gun = picture("image/ninja_store_get_gun.png", Vec2(0.5f, 0.5f), kCentre);
    gun->setFlippedX(mirrored);
    gun->addChild(picture("image/ninja_store_get_gun_shade.png", Vec2(1, 0.5f), Vec2(0, 369)));
    return gun;
}

NinjaStoreTurnButton* panelButton(const std::string& normal, const std::string& focus, const Vec2& anchor,
                                  const Vec2& place, std::function<void(cocos2d::Ref*)> action) {
    NinjaStoreTurnButton* button = NinjaStoreTurnButton::create(normal, focus);
    if (!button) return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(place);
    button->setClickCallback(std::move(action));
    return button;
}

}  // namespace

NinjaStoreSizeBy* NinjaStoreSizeBy::create(float duration, const Size& change, cocos2d::Node* centred) {
    return createNodeWith<NinjaStoreSizeBy>([&](NinjaStoreSizeBy* action) {
        action->change = change;
        action->centred = centred;
        return action->initWithDuration(duration);
    });
}

// The start size is not carried over, because startWithTarget reads it anew for each run; the copy
// moves the same centred node.
NinjaStoreSizeBy* NinjaStoreSizeBy::clone() const { return create(getDuration(), change, centred); }

// The size is read when the action starts, not when it is created, so changes made to the target
// in between count.
void NinjaStoreSizeBy::startWithTarget(cocos2d::Node* target) {
    ActionInterval::startWithTarget(target);
    start = target->getContentSize();
}

// Each step is computed from the start size, so rounding does not add up. With start 0 x 740,
// change 1000 x 0 and t = 0.25 the target becomes 250 x 740 and the centred node goes to (125,
// 370).
void NinjaStoreSizeBy::update(float t) {
    cocos2d::Node* target = getTarget();
    if (!target) return;
    const Size size(start.width + change.width * t, start.height + change.height * t);
    target->setContentSize(size);
    if (centred) centred->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

namespace ninja_store {

// The callback runs first, while the dialog and its button still exist; without a callback the
// click just closes the dialog.
void ResultChoices::confirm(Dialog* dialog, cocos2d::Ref* button) {
    if (confirmCallback) confirmCallback(button);
    dismissLater(dialog);
}

void ResultChoices::again(Dialog* dialog, cocos2d::Ref* button) {
    if (againCallback) {
        againCallback(button);
    } else {
        // The event carries a pointer to this struct's own field, which goes with the dialog, so
        // it is sent before the dismissal.
        ui_thread::dispatch(kNinjaStoreTurnChou, &drawCount);
    }
    dismissLater(dialog);
}

bool hasAgainButton(const ptc::turn_ten_result_entity& result) {
    return result.has_normal_again() && result.has_focus_again() && !result.normal_again().empty() &&
           !result.focus_again().empty();
}

// Several cards fill rows of five from the top left. For i = 7 of 10 the column is 2 and the row
// 1, which gives (569, 315.5).
Vec2 cardPlace(int i, int count) {
    if (count == 1) return kBigCardPlace;
    return Vec2(187.0f + 191.0f * static_cast<float>(i % 5), 488.5f - 173.0f * static_cast<float>(i / 5));
}

ptc::turn_ten_result_entity scrollResult(const ptc::scroll_card_entity& scroll, bool again) {
    ptc::turn_result_item_entity prize;
    prize.set_position(scroll.position());
    prize.set_type(scroll.type());
    prize.set_star(scroll.star());
    prize.set_chip(scroll.chip());
    prize.set_pic(scroll.pic());
    prize.set_name(scroll.name());
    ptc::turn_ten_result_entity result;
    // A list of one prize leads buildResultPanel to the large card.
    result.set_info({prize});
    result.set_desc(scroll.desc());
    result.set_normal_confirm(scroll.sure_btn_normal());
    result.set_focus_confirm(scroll.sure_btn_focus());
    // Left unset, these two fields make hasAgainButton false, and the panel then shows a single
    // centred confirm button.
    if (again) {
        result.set_normal_again(scroll.repurchase_btn_normal());
        result.set_focus_again(scroll.repurchase_btn_focus());
    }
    return result;
}

// The record is read during this call only, while `dialog` and `choices` are captured by the
// buttons and used at each click.
void buildResultPanel(Dialog* dialog, cocos2d::Node* content, const ptc::turn_ten_result_entity& result,
                      ResultChoices* choices) {
    cocos2d::ui::Layout* window = cocos2d::ui::Layout::create();
    window->setClippingEnabled(true);
    window->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Full height but no width: with clipping on, nothing of the scroll shows until the size
    // action widens the window.
    window->setContentSize(Size(0, 740));
    window->setPosition(kCentre);
    content->addChild(window, 0, kPanelWindow);

    cocos2d::ui::ImageView* background =
        picture("image/ninja_store_get_background.png", Vec2(0.5f, 0.5f), Vec2(0, 370));
    // The background picture's own width sets the title's place, the rollers' end points and how
    // far the window opens.
    const float width = background->getContentSize().width;
    background->addChild(picture("image/ninja_store_get_title.png", Vec2(0.5f, 0.5f), Vec2(width * 0.5f, 630)));

    const std::vector<ptc::turn_result_item_entity>& prizes = result.info();
    const int count = static_cast<int>(prizes.size());
    for (int i = 0; i < count; ++i) {
        cocos2d::ui::Layout* card = nullptr;
        if (count == 1) {
            card = NinjaStorePrizeBig200Card::create(prizes[0]);
        } else {
            card = NinjaStorePrize172Card::create(prizes[static_cast<size_t>(i)]);
        }
        // A card that cannot be created leaves its place empty; the others keep the place and tag
        // of their own index.
        if (!card) continue;
        card->setAnchorPoint(Vec2(0.5f, 0.5f));
        card->setPosition(cardPlace(i, count));
        background->addChild(card, 0, kPanelFirstCard + i);
    }
    if (!result.desc().empty()) {
        cocos2d::Label* text = cocos2d::Label::create();
        text->setSystemFontSize(26);
        text->setString(result.desc());
        text->setTextColor(cocos2d::Color4B::BLACK);
        text->setAnchorPoint(Vec2(0.5f, 0.5f));
        text->setPosition(Vec2(569, 215));
        background->addChild(text, 0, kPanelText);
    }
    auto onConfirm = [dialog, choices](cocos2d::Ref* button) { choices->confirm(dialog, button); };
    // With two buttons, confirm ends at x = 531 and again begins at 607, so both keep 38 from the
    // cards' middle at 569 whatever widths their pictures turn out to have.
    if (hasAgainButton(result)) {
        if (auto* confirm = panelButton(result.normal_confirm(), result.focus_confirm(), Vec2(1, 0.5f),
                                        Vec2(531, 136), onConfirm)) {
            background->addChild(confirm, 0, kPanelConfirm);
        }
        if (auto* again = panelButton(result.normal_again(), result.focus_again(), Vec2(0, 0.5f), Vec2(607, 136),
                                      [dialog, choices](cocos2d::Ref* button) { choices->again(dialog, button); })) {
            background->addChild(again, 0, kPanelAgain);
        }
    } else if (auto* confirm = panelButton(result.normal_confirm(), result.focus_confirm(), Vec2(0.5f, 0.5f),
                                           Vec2(600, 136), onConfirm)) {
        background->addChild(confirm, 0, kPanelConfirm);
    }
    window->addChild(background, 0, kPanelBackground);

    cocos2d::ui::ImageView* left = roller(true);
    cocos2d::ui::ImageView* right = roller(false);
    const float rollerWidth = left->getContentSize().width;
    // Closed position: the rollers' inner edges meet at x = 600, where the window has no width
    // yet.
    left->setPosition(Vec2(600 - rollerWidth * 0.5f, 370));
    right->setPosition(Vec2(600 + rollerWidth * 0.5f, 370));
    content->addChild(left, 0, kPanelLeftRoller);
    content->addChild(right, 0, kPanelRightRoller);

    // Same duration and linear pace as the window, so each roller covers the window's edge all the
    // way. With a background of 1100 and a roller of 60, the left roller's centre goes from 570 to
    // 50 while the edge goes from 600 to 50; halfway they are at 310 and 325. Changing one
    // duration alone would pull them apart.
    left->runAction(cocos2d::MoveTo::create(1.0f, Vec2(600 - width * 0.5f, 370)));
    right->runAction(cocos2d::MoveTo::create(1.0f, Vec2(600 + width * 0.5f, 370)));
    window->runAction(NinjaStoreSizeBy::create(1.0f, Size(width, 0), background));
}

void closeOnGameStart(Dialog* dialog) {
    // The listener is bound to the dialog's node and removed with it, so the captured pointer is
    // not used after the dialog is gone.
    auto* listener = cocos2d::EventListenerCustom::create(kGameStartEvent,
                                                          [dialog](cocos2d::EventCustom*) { dismissLater(dialog); });
    dialog->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
}

}  // namespace ninja_store
