/*
 * Builds one menu row and lets it be clicked by a right key as well as by touch. init lays out the
 * text, highlight, divider and arrow, then registers a keyboard and a controller listener that
 * both lead to clickIfFocused. The two press-state hooks find the highlight by its tag and switch
 * it on or off.
 */
#include "userinfo/UserCenterModifyDilaogItem.h"

#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
// The first three are compared with keyboard codes cast to int, the last with the plain int that
// the controller listener delivers.
constexpr int kKeyRightArrow = 27;
constexpr int kKeyKpRight = 41;
constexpr int kKeyDpadRight = 160;
constexpr int kPadRight = 1013;
}  // namespace

UserCenterModifyDilaogItem* UserCenterModifyDilaogItem::create(std::string text) {
    return createNode<UserCenterModifyDilaogItem>(std::move(text));
}

bool UserCenterModifyDilaogItem::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    setContentSize(Size(1017, 102));

    auto* label = cocos2d::ui::Text::create(text, "", 36);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(57, 51));
    addChild(label);

    if (auto* highlight = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("general_input_selected.png")) {
        // 100 high from y 2 fills the 102 high row except its lowest 2 units, where the divider
        // lies.
        highlight->setContentSize(Size(1017, 100));
        highlight->setAnchorPoint(Vec2::ZERO);
        highlight->setPosition(Vec2(0, 2));
        // The press-state hooks look the highlight up by this tag; when its frame is missing they
        // find no child and do nothing.
        highlight->setTag(kTagHighlight);
        highlight->setVisible(false);
        // Behind the row's words: the highlight's picture is filled.
        addChild(highlight, -1);
    }
    if (auto* divider = cocos2d::Sprite::createWithSpriteFrameName("gamedetail_rank_line.png")) {
        // The scale is the wanted size over the picture's own: a picture 472 wide gets 944 / 472 =
        // 2. The lower bound of 1 prevents a division by zero for an empty picture.
        divider->setScaleX(944 / std::max(1.0f, divider->getContentSize().width));
        divider->setScaleY(2 / std::max(1.0f, divider->getContentSize().height));
        divider->setAnchorPoint(Vec2(0.5f, 0));
        divider->setPosition(Vec2(503, 0));
        addChild(divider);
    }
    if (auto* arrow = cocos2d::Sprite::createWithSpriteFrameName("horizroll_arrow_right_icon.png")) {
        arrow->setAnchorPoint(Vec2(1, 0.5f));
        arrow->setPosition(Vec2(956, 51));
        addChild(arrow);
    }

    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) {
        const int key = static_cast<int>(code);
        if (key == kKeyRightArrow || key == kKeyKpRight || key == kKeyDpadRight) clickIfFocused();
    };
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadRight) clickIfFocused();
    };
    auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
    // Tying the listeners to this node removes them along with it, which keeps the captured
    // pointer valid whenever they run.
    events->addEventListenerWithSceneGraphPriority(keys, this);
    events->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void UserCenterModifyDilaogItem::clickIfFocused() {
    // Each row has its own listeners and hears the same key press, so this test keeps all but the
    // focused row from reacting. The second test avoids calling an empty function on a row that
    // was given no click handler.
    if (FocusManager::getFocusedWidget() != this || !clickEventListener_) return;
    clickEventListener_(this);
}

void UserCenterModifyDilaogItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(false);
}

void UserCenterModifyDilaogItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(true);
}
