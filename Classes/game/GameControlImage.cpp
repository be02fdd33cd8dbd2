// Placeholder: the picture of the game's controls.
#include "game/GameControlImage.h"

#include <new>

GameControlImage* GameControlImage::create(GameSceneParam* param) {
    auto* image = new (std::nothrow) GameControlImage(param);
    if (image && image->init()) {
        image->autorelease();
        return image;
    }
    delete image;
    return nullptr;
}

void GameControlImage::loadPicture(const std::string& address) {
    picture = address;
    if (!address.empty()) loadImage(address, nullptr, true);
}
