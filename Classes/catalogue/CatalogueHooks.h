// What the catalogue's lists call of a subsystem above them: the shop
// centre's purchase dialogs (the user's shops), filled at launch by
// registerUserInfoPages(); while a hook is empty its click does nothing.
// The room dialog before an arcade game starts as a room is the detail
// page's hook, which the battle rooms fill. UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/commerce.h"

struct CatalogueHooks {
    // The purchase dialog of a title or head frame over the running scene.
    std::function<void(const ptc::goods_entity& goods)> showShopDialog;
    // The purchase dialog of a skin over the running scene.
    std::function<void(const ptc::goods_entity& goods)> showShopSkipDialog;
};

CatalogueHooks& catalogueHooks();
