#include "vgc/GameControllerImage.h"

#include <new>

namespace cocos2d {
namespace ui {

GameControllerImage* GameControllerImage::create() {
    auto* image = new (std::nothrow) GameControllerImage();
    if (image && image->init()) {
        image->autorelease();
        return image;
    }
    delete image;
    return nullptr;
}

bool GameControllerImage::init() {
    if (!ImageView::init()) return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(false);
    return true;
}

} // namespace ui
} // namespace cocos2d
