#include "userinfo/UserInfoPages.h"

#include "catalogue/CatalogueHooks.h"
#include "ui/PageRegistry.h"
#include "userinfo/ShopDialog.h"
#include "userinfo/ShopSkipDialog.h"
#include "userinfo/UserInfoScene.h"

void registerUserInfoPages() {
    // 21: the user's own information.
    registerPage(21, [](const PageParams&) { return UserInfoScene::create(); });
    // The shop centre's goods are bought in the user's shop dialogs.
    CatalogueHooks& catalogue = catalogueHooks();
    catalogue.showShopDialog = [](const ptc::goods_entity& goods) {
        if (ShopDialog* dialog = ShopDialog::create(goods)) dialog->show();
    };
    catalogue.showShopSkipDialog = [](const ptc::goods_entity& goods) {
        if (ShopSkipDialog* dialog = ShopSkipDialog::create(goods)) dialog->show();
    };
}
