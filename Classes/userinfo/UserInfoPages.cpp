#include "userinfo/UserInfoPages.h"

#include "userinfo/UserInfoScene.h"
#include "ui/PageRegistry.h"

void registerUserInfoPages() {
    // 21: the user's own information.
    registerPage(21, [](const PageParams&) { return UserInfoScene::create(); });
}
