// Placeholder: the welcome scene, the first page of the client; the sign-in kinds grow here.
#include "signin/WelcomScene.h"

#include <glog/logging.h>

#include <new>

WelcomScene* WelcomScene::create() {
    auto* scene = new (std::nothrow) WelcomScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool WelcomScene::init() { return cocos2d::ZervaVirtualScene::init(); }

void WelcomScene::onEnter() {
    cocos2d::ZervaVirtualScene::onEnter();
    LOG(INFO) << "WelcomScene shown";
}
