// Placeholder: the registration scene.
#include "account/RegisterScene.h"

#include <new>

#include "signin/SignInState.h"

RegisterScene* RegisterScene::create() { return create(1); }

RegisterScene* RegisterScene::create(int mode) {
    auto* scene = new (std::nothrow) RegisterScene(mode);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

RegisterScene::~RegisterScene() {
    wechatBindUnionId.clear();
    wechatBindUnionIdType.clear();
}
