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

WelcomScene* WelcomScene::create(bool signedOut) {
    LOG(INFO) << "WelcomScene::create(" << signedOut << ")";
    return create();
}

bool WelcomScene::init() { return ZervaScene::init(); }

void WelcomScene::onEnter() {
    ZervaScene::onEnter();
    LOG(INFO) << "WelcomScene shown";
}
