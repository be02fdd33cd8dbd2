#include "profile/ProfilePages.h"

#include "profile/InviteScene.h"
#include "profile/ShareDialog.h"
#include "profile/UserProfileScene.h"
#include "ui/PageRegistry.h"
#include "ui/ZervaScene.h"

void registerProfilePages() {
    // 48: the invitation page; 50: a player's profile.
    registerPage(48, [](const PageParams&) { return InviteScene::create(); });
    registerPage(50, [](const PageParams& p) { return UserProfileScene::create(p.params.account_id()); });
    // The share a web page asked for, over the scene it gave way to.
    ZervaScene::hooks().showShareDialog = [](cocos2d::Node* scene, const ZervaShareRequest& share) {
        if (auto* dialog = ShareDialog::create(scene, share.title, share.content, share.picture, share.url)) {
            dialog->show();
        }
    };
}
