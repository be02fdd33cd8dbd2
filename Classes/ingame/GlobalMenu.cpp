// Placeholder: the in-game menu overlay over every game.
#include "ingame/GlobalMenu.h"

#include <new>

GlobalMenu* GlobalMenu::create(GameSceneParam* param) {
    auto* menu = new (std::nothrow) GlobalMenu(param);
    if (menu && menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}
