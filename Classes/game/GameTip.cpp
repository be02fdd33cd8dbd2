/*
 * Lays out an icon and a system-font text on a stretched background, then watches the parent chain
 * every update. Once an ancestor is hidden the tip clears its own visible flag, and nothing here
 * sets it again, so showing the holder later does not bring the tip back.
 */
#include "game/GameTip.h"
#include "base/CCScheduler.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"

using namespace cocos2d;

namespace {
constexpr int kFontSize = 36;
constexpr float kTextLeft = 90.0f;
constexpr float kTextMargin = 125.0f;
const Color3B kTextColour(49, 237, 77);
} // namespace

GameTip* GameTip::create(const std::string& text) {
    return createNode<GameTip>(text);
}

bool GameTip::init() {
    if (!Layout::init()) return false;
    setBackGroundImage("game_tip_background.png", ui::Widget::TextureResType::PLIST);
    setBackGroundImageScale9Enabled(true);

    auto* icon = Sprite::createWithSpriteFrameName("game_tip_icon.png");
    if (icon) {
        icon->setPosition(Vec2(48.0f, kHeight / 2));
        addChild(icon);
    }
    // The server's text is drawn as it is, never used as a pattern.
    auto* label = Label::createWithSystemFont(text, "", kFontSize);
    label->setColor(kTextColour);
    // The width follows the text: a label 300 wide gives 425, which is 90 before the text and 35
    // after it.
    setContentSize(Size(label->getContentSize().width + kTextMargin, kHeight));
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(Vec2(kTextLeft, kHeight / 2));
    addChild(label);

    scheduleUpdate();
    // The exact opposite of the condition in update: true means that update would change nothing.
    // Change both together.
    getScheduler()->setUpdateIdleTest(this, [this] { return !isVisible() || !hiddenAbove(); });
    setCascadeOpacityEnabled(true);
    return true;
}

bool GameTip::hiddenAbove() const {
    for (const Node* above = getParent(); above; above = above->getParent()) {
        if (!above->isVisible()) return true;
    }
    return false;
}

void GameTip::update(float) {
    if (isVisible() && hiddenAbove()) setVisible(false);
}
