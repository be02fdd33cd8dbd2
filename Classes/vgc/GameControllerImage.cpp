/*
 * Creates a picture that keeps the size set on it instead of taking its texture's size, with touch
 * handling off.
 */
#include "vgc/GameControllerImage.h"

#include <new>

#include "core/CreateNode.h"

namespace cocos2d {
namespace ui {

GameControllerImage* GameControllerImage::create() {
    return createNode<GameControllerImage>();
}

bool GameControllerImage::init() {
    if (!ImageView::init()) return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(false);
    return true;
}

} // namespace ui
} // namespace cocos2d
