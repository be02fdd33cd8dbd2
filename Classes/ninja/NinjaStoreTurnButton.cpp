/*
 * Wraps a button whose pictures are downloaded. init adds the inner button and starts the load,
 * whose callback gives the wrapper the normal picture's size; clicks go to the inner button, found
 * by its tag.
 */
#include "ninja/NinjaStoreTurnButton.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UIButton.h"

NinjaStoreTurnButton* NinjaStoreTurnButton::create(const std::string& normalUrl, const std::string& focusUrl) {
    return createNode<NinjaStoreTurnButton>(normalUrl, focusUrl);
}

bool NinjaStoreTurnButton::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(2, 2));
    cocos2d::ui::Button* inner = cocos2d::ui::Button::create();
    inner->setTag(kButtonTag);
    inner->setAnchorPoint(cocos2d::Vec2::ZERO);
    inner->setPosition(cocos2d::Vec2::ZERO);
    // Added before the downloads start: a cached picture completes at once.
    addChild(inner);

    // The owner places the wrapper by its anchor, so with anchor (1, 0.5) the right edge stays put
    // while the size grows from 2 x 2.
    pictures.load(inner, normalUrl, focusUrl, [this, inner] { setContentSize(inner->getNormalTextureSize()); });
    return true;
}

void NinjaStoreTurnButton::setClickCallback(std::function<void(cocos2d::Ref*)> callback) {
    if (cocos2d::ui::Button* inner = getButton()) inner->addClickEventListener(std::move(callback));
}

cocos2d::ui::Button* NinjaStoreTurnButton::getButton() const {
    return static_cast<cocos2d::ui::Button*>(getChildByTag(kButtonTag));
}
