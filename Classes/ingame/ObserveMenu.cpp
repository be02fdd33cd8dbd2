// Placeholder: the spectator menu over a watched game.
#include "ingame/ObserveMenu.h"

#include <new>

ObserveMenu* ObserveMenu::create(GameSceneParam* param) {
    auto* menu = new (std::nothrow) ObserveMenu(param);
    if (menu && menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}
