// Placeholder: the payment history.
#include "recharge/PayHistoryScene.h"

#include <new>

PayHistoryScene* PayHistoryScene::create() { return createPage(); }

PayHistoryScene* PayHistoryScene::createPage() {
    auto* scene = new (std::nothrow) PayHistoryScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
