// Placeholder: the user agreement page.
#include "settings/AgreementScene.h"

#include <new>

AgreementScene* AgreementScene::create() { return createPage(); }

AgreementScene* AgreementScene::createPage() {
    auto* scene = new (std::nothrow) AgreementScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
