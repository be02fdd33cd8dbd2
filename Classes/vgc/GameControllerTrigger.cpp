/*
 * Makes a vertical slider whose handle follows the finger along a track and reports its height as
 * a value. A touch's begin, moves and end all pass through onTouch, which places the handle and
 * then calls report. Lifting the finger drops the handle to the bottom and reports 0.
 */
#include "vgc/GameControllerTrigger.h"

#include "core/CreateNode.h"
#include "ui/UIButton.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

GameControllerTrigger* GameControllerTrigger::create() {
    return createNode<GameControllerTrigger>();
}

bool GameControllerTrigger::init() {
    if (!ImageView::init()) return false;
    ignoreContentAdaptWithSize(false);
    handle = Button::create();
    addChild(handle);
    // A touch on the handle reaches the track too.
    handle->setSwallowTouches(false);
    setTouchEnabled(true);
    addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
    return true;
}

void GameControllerTrigger::setTextures(const std::string& track, const std::string& handleNormal,
                                        const std::string& handlePressed) {
    loadTexture(track);
    const Size& size = getContentSize();
    handle->setContentSize(Size(size.width / 2, handle->getContentSize().height / 2));
    // The handle adapts to its picture's size.
    handle->loadTextures(handleNormal, handlePressed, "");
    handle->setPosition(Vec2(size.width / 2, handle->getContentSize().height / 2));
}

void GameControllerTrigger::report(float value) {
    if (callback) callback(object, GameControllerDef::VALUE, value);
}

void GameControllerTrigger::onTouch(TouchEventType type) {
    const Size& size = getContentSize();
    const float handleHeight = handle->getContentSize().height;
    // The position is taken as the track's middle, so subtracting this turns a touch's y into a
    // height above the track's lower edge.
    const float bottom = getPositionY() - size.height / 2;
    switch (type) {
    case TouchEventType::BEGAN: {
        handle->setBrightStyle(BrightStyle::HIGHLIGHT);
        // The first value spans the whole track and the handle is not held
        // inside it yet; moves then keep it on its travel.
        const float y = getTouchBeganPosition().y - bottom;
        handle->setPosition(Vec2(size.width / 2, y));
        report(size.height > 0 ? y / size.height : 0.0f);
        break;
    }
    case TouchEventType::MOVED: {
        const float low = handleHeight / 2;
        // A handle taller than the track would put the upper limit below the lower one, which
        // std::clamp does not allow.
        const float high = std::max(low, size.height - handleHeight / 2);
        const float y = std::clamp(getTouchMovePosition().y - bottom, low, high);
        handle->setPosition(Vec2(size.width / 2, y));
        const float travel = size.height - handleHeight;
        // Track 200 high, handle 40: heights run from 20 to 180, so a finger at 60 reports 40 /
        // 160 = 0.25, while a touch beginning there reports 60 / 200 = 0.3.
        report(travel > 0 ? (y - low) / travel : 0.0f);
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handle->setBrightStyle(BrightStyle::NORMAL);
        handle->setPosition(Vec2(size.width / 2, handleHeight / 2));
        // This zero is the only sign of release the callback gets, since the event is VALUE
        // throughout.
        report(0.0f);
        break;
    }
}

} // namespace ui
} // namespace cocos2d
