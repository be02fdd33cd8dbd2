// What the catalogue's lists call of subsystems above them: the shop
// centre's purchase dialogs (the user's shops) and the room dialog before
// an arcade game starts as a room (the battle rooms). Those subsystems fill
// it at launch (registerUserInfoPages(), registerBattlePages()); while a
// hook is empty its click does nothing. UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/commerce.h"

struct CatalogueHooks {
    using CreateRoom = std::function<void(std::string name, std::string passwd)>;

    // The purchase dialog of a title or head frame over the running scene.
    std::function<void(const ptc::goods_entity& goods)> showShopDialog;
    // The purchase dialog of a skin over the running scene.
    std::function<void(const ptc::goods_entity& goods)> showShopSkipDialog;
    // The room's name and password asked over the running scene; `create`
    // takes them when the user makes the room.
    std::function<void(CreateRoom create)> showRoomDialog;
};

CatalogueHooks& catalogueHooks();
