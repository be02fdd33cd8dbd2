// Placeholder: the FAQ page.
#include "tasks/FAQScene.h"

#include <new>

FAQScene* FAQScene::create() { return createPage(); }
FAQScene* FAQScene::create(const std::string& /*params*/) { return createPage(); }

FAQScene* FAQScene::createPage() {
    auto* scene = new (std::nothrow) FAQScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
