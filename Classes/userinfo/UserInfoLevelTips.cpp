/*
 * Builds the two question buttons and their tips, and decides which tip is shown. Three inputs
 * drive a tip: focus through onFocusChanged, a click through toggle(), and a touch outside it
 * through hideOutside(). The two touched flags keep the first two apart: a touch on a button sets
 * its flag, focus changes are then ignored, and toggle() clears the flag when the click is done.
 * build() has to run before anything else, since the handlers use the widgets it stores.
 */
#include "userinfo/UserInfoLevelTips.h"

#include <utility>

#include "2d/CCLayer.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

// The handlers keep this and the addresses of the two flags, so the object must not be moved or
// destroyed while the buttons can still fire.
void UserInfoLevelTips::build(cocos2d::Node* scene) {
    ui.tipsLayer = cocos2d::Layer::create();
    ui.tipsLayer->setContentSize(cocos2d::Director::getInstance()->getVisibleSize());
    scene->addChild(ui.tipsLayer);

    ui.levelTips = TipsLayout::create(Utils::getString("userinfo_question_tips1"));
    ui.levelTips->setAnchorPoint(Vec2::ZERO);
    ui.levelTips->setPosition(Vec2(813, 766));
    ui.levelTips->setVisible(false);
    ui.tipsLayer->addChild(ui.levelTips);
    ui.faithTips = TipsLayout::create(Utils::getString("userinfo_question_tips2"), true);
    ui.faithTips->setAnchorPoint(Vec2(0, 1));
    // The level tip grows upwards from y 766 and this one hangs down from 620, so neither covers
    // the buttons at 728 and 659.
    ui.faithTips->setPosition(Vec2(813, 620));
    ui.faithTips->setVisible(false);
    ui.tipsLayer->addChild(ui.faithTips);

    struct Question {
        cocos2d::ui::Button** button;
        float y;
        bool* touched;
        TipsLayout* tips;
        bool level;
    };
    // The tips must exist by now, since their pointers are copied; the buttons don't yet, so the
    // table holds the address of each one's slot.
    const Question questions[2] = {{&ui.levelQuestion, 728, &levelQuestionTouched, ui.levelTips, true},
                                   {&ui.faithQuestion, 659, &faithQuestionTouched, ui.faithTips, false}};
    for (const Question& q : questions) {
        auto* button = cocos2d::ui::Button::create("question_tips_normal.png", "question_tips_select.png",
                                                   "question_tips_normal.png", Widget::TextureResType::PLIST);
        button->setAnchorPoint(Vec2(0, 0.5f));
        button->setPosition(Vec2(825, q.y));
        bool* touched = q.touched;
        const bool level = q.level;
        // If a touch also moved the focus here, the focus would open the tip and the click would
        // close it again.
        button->addTouchEventListener([touched](cocos2d::Ref*, Widget::TouchEventType) { *touched = true; });
        button->addClickEventListener([this, level](cocos2d::Ref*) { toggle(level); });
        TipsLayout* tips = q.tips;
        button->onFocusChanged = [button, touched, tips](Widget*, Widget* gained) {
            if (*touched) return;  // a touch drives these tips
            tips->setVisible(gained == button);
            button->setHighlighted(tips->isVisible());
        };
        ui.tipsLayer->addChild(button);
        *q.button = button;
    }

    auto* outside = cocos2d::EventListenerTouchOneByOne::create();
    outside->setSwallowTouches(false);
    outside->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event*) {
        hideOutside(touch->getLocation());
        return true;
    };
    outside->onTouchEnded = [this](cocos2d::Touch* touch, cocos2d::Event*) { hideOutside(touch->getLocation()); };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(outside,
                                                                                                   ui.tipsLayer);
}

// Opening one tip closes the other. The flag is cleared last, so focus drives the tip again only
// after the click has been dealt with.
void UserInfoLevelTips::toggle(bool level) {
    TipsLayout* tips = level ? ui.levelTips : ui.faithTips;
    TipsLayout* other = level ? ui.faithTips : ui.levelTips;
    cocos2d::ui::Button* button = level ? ui.levelQuestion : ui.faithQuestion;
    cocos2d::ui::Button* otherButton = level ? ui.faithQuestion : ui.levelQuestion;
    if (tips->isVisible()) {
        tips->setVisible(false);
        button->setHighlighted(false);
    } else {
        tips->setVisible(true);
        button->setHighlighted(true);
        other->setVisible(false);
        otherButton->setHighlighted(false);
    }
    (level ? levelQuestionTouched : faithQuestionTouched) = false;
}

void UserInfoLevelTips::hideOutside(const Vec2& point) {
    // The bounding boxes are in the layer's space, the touch point in world space. Each tip is
    // judged alone: a touch inside the open one leaves it open.
    const Vec2 local = ui.tipsLayer->convertToNodeSpace(point);
    const std::pair<TipsLayout*, cocos2d::ui::Button*> pairs[2] = {{ui.levelTips, ui.levelQuestion},
                                                                   {ui.faithTips, ui.faithQuestion}};
    for (const auto& [tips, button] : pairs) {
        if (!tips->getBoundingBox().containsPoint(local)) {
            tips->setVisible(false);
            FocusManager::clearFocus(button);
        }
    }
}
